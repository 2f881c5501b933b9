// Font chooser over QFontDialog. The colour is not among Qt's font choices; it stays as given.
#include "support/gui/font_dialog.h"

#include <QFont>
#include <QFontDialog>

#include "support/gui/prompt_echo.h"

namespace zrn {
namespace {

FontChooserAnswer g_answer = nullptr;

}  // namespace

void set_font_chooser_answer(FontChooserAnswer answer) { g_answer = answer; }

bool TZRNFontDialog::Execute() {
  if (g_answer) return g_answer(*this);
  if (no_one_to_answer()) return false;
  QFont font(QString::fromStdString(Font.face));
  font.setPointSize(Font.size > 0 ? Font.size : 8);
  font.setBold(Font.bold);
  font.setItalic(Font.italic);
  font.setUnderline(Font.underline);
  font.setStrikeOut(Font.strikeout);
  QFontDialog dialog(font);
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  Font.face = chosen.family().toStdString();
  Font.size = chosen.pointSize() > 0 ? chosen.pointSize() : Font.size;
  // Qt's chooser has no size limits of its own: a size outside them comes back at the limit.
  if (MinFontSize > 0 && Font.size < MinFontSize) Font.size = MinFontSize;
  if (MaxFontSize > 0 && Font.size > MaxFontSize) Font.size = MaxFontSize;
  Font.bold = chosen.bold();
  Font.italic = chosen.italic();
  Font.underline = chosen.underline();
  Font.strikeout = chosen.strikeOut();
  return true;
}

}  // namespace zrn
