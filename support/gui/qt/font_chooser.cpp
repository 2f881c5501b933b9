// Font chooser over QFontDialog. The colour is not among Qt's font choices; it stays as given.
#include <QFont>
#include <QFontDialog>

#include "support/gui/font_dialog.h"
#include "support/gui/qt/qt_ui.h"

namespace zrn {

bool qt_choose_font(TZRNFontDialog& chooser) {
  QFont font(QString::fromStdString(chooser.Font.face));
  font.setPointSize(chooser.Font.size > 0 ? chooser.Font.size : 8);
  font.setBold(chooser.Font.bold);
  font.setItalic(chooser.Font.italic);
  font.setUnderline(chooser.Font.underline);
  font.setStrikeOut(chooser.Font.strikeout);
  QFontDialog dialog(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  chooser.Font.face = chosen.family().toStdString();
  chooser.Font.size = chosen.pointSize() > 0 ? chosen.pointSize() : chooser.Font.size;
  // Qt's chooser has no size limits of its own: a size outside them comes back at the limit.
  if (chooser.MinFontSize > 0 && chooser.Font.size < chooser.MinFontSize) chooser.Font.size = chooser.MinFontSize;
  if (chooser.MaxFontSize > 0 && chooser.Font.size > chooser.MaxFontSize) chooser.Font.size = chooser.MaxFontSize;
  chooser.Font.bold = chosen.bold();
  chooser.Font.italic = chosen.italic();
  chooser.Font.underline = chosen.underline();
  chooser.Font.strikeout = chosen.strikeOut();
  return true;
}

}  // namespace zrn
