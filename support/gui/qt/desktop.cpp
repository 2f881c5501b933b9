// Clipboard, font list, screen and pointer as the toolkit knows them. The runtime asks only once
// an application object of the right kind exists.
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>

#include <cmath>

#include "support/gui/qt/qt_ui.h"

namespace zrn {

// The byte count is passed along, so a zero byte inside the text does not cut it short. False
// means there is no clipboard object to write to.
bool qt_set_clipboard_text(const std::string& text) {
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  c->clear();
  c->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  return true;
}

bool qt_clipboard_text(std::string& text) {
  // Cleared first, so a false return leaves an empty string and not the caller's old text.
  text.clear();
  QClipboard* c = QGuiApplication::clipboard();
  if (!c) return false;
  // The bytes need a named owner because assign() reads through a pointer into them. A clipboard
  // holding no text still answers true, with an empty string.
  const QByteArray bytes = c->text().toUtf8();
  text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
  return true;
}

bool qt_clipboard_has_image() {
  QClipboard* c = QGuiApplication::clipboard();
  // Either pointer may be null, and both cases count as no image.
  const QMimeData* m = c ? c->mimeData() : nullptr;
  return m && m->hasImage();
}

std::vector<std::string> qt_font_families() {
  std::vector<std::string> names;
  for (const QString& family : QFontDatabase::families()) {
    const QByteArray bytes = family.toUtf8();
    names.emplace_back(bytes.constData(), static_cast<size_t>(bytes.size()));
  }
  return names;
}

bool qt_screen_metrics(int32_t& width, int32_t& height, int32_t& pixels_per_inch) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect g = screen->geometry();
  width = g.width();
  height = g.height();
  // Qt gives a fractional figure, rounded here to the nearest whole number: 95.6 becomes 96.
  pixels_per_inch = static_cast<int32_t>(std::lround(screen->logicalDotsPerInchX()));
  return true;
}

void qt_cursor_pos(int32_t& x, int32_t& y) {
  const QPoint p = QCursor::pos();
  x = p.x();
  y = p.y();
}

std::array<bool, 3> qt_mouse_buttons() {
  // Qt keeps this state from the mouse events it has handled so far; it is not a fresh query of
  // the device.
  const Qt::MouseButtons b = QGuiApplication::mouseButtons();
  return {b.testFlag(Qt::LeftButton), b.testFlag(Qt::MiddleButton), b.testFlag(Qt::RightButton)};
}

}  // namespace zrn
