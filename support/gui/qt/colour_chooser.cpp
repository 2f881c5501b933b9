// Colour chooser over QColorDialog. Custom colours go to the chooser's sixteen custom slots by
// their letter; the chooser never writes them back.
#include <QColor>
#include <QColorDialog>

#include "support/gui/colour_dialog.h"
#include "support/gui/qt/qt_ui.h"

namespace zrn {
namespace {

QColor qcolor_of(int32_t bgr) {
  if (bgr < 0) return QColor(0, 0, 0);  // a system colour has no fixed value here
  return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "ColorX=BBGGRR": the slot of letter X and the colour, or false for any other line.
bool parse_custom_line(const std::string& line, int& slot, int32_t& bgr) {
  const size_t eq = line.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  const char letter = line[eq - 1];
  if (letter < 'A' || letter > 'P') return false;
  const std::string digits = line.substr(eq + 1);
  if (digits.empty() || digits.size() > 8) return false;
  uint32_t v = 0;
  for (char c : digits) {
    const int d = hex_value(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  if (v > 0xFFFFFF) return false;  // FFFFFFFF marks an unused slot
  slot = letter - 'A';
  bgr = static_cast<int32_t>(v);
  return true;
}

}  // namespace

bool qt_choose_colour(TZRNColorDialog& chooser) {
  for (const std::string& line : chooser.CustomColors) {
    int slot = 0;
    int32_t bgr = 0;
    if (parse_custom_line(line, slot, bgr)) QColorDialog::setCustomColor(slot, qcolor_of(bgr));
  }
  QColorDialog dialog(qcolor_of(chooser.Color));
  if (dialog.exec() != QDialog::Accepted) return false;
  const QColor c = dialog.selectedColor();
  if (!c.isValid()) return false;
  chooser.Color = c.red() | (c.green() << 8) | (c.blue() << 16);
  return true;
}

}  // namespace zrn
