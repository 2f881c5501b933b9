/*
 * Builds a QFont by laying a TFont's set fields over the application font, and reads that font
 * back as a TFont.
 */
#include "platform/ui/font.h"

#include <QApplication>
#include <QFont>

namespace zrn {

QFont TFont::to_qfont() const {
  QFont f = QApplication::font();
  if (!Name.empty()) f.setFamily(QString::fromStdString(Name));
  if (Size > 0) f.setPointSize(Size);
  f.setBold((Style & fsBold) != 0);
  f.setItalic((Style & fsItalic) != 0);
  f.setUnderline((Style & fsUnderline) != 0);
  f.setStrikeOut((Style & fsStrikeOut) != 0);
  return f;
}

TFont desktop_font() {
  TFont f;
  const QFont app = QApplication::font();
  f.Name = app.family().toStdString();
  // Qt answers -1 for a font sized in pixels, hence the fallback.
  f.Size = app.pointSize() > 0 ? app.pointSize() : 9;
  return f;
}

}  // namespace zrn
