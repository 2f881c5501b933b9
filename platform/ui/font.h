// TFont: name, size in points, style flags and colour, turned into a QFont on use.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/colour.h"

class QFont;

namespace zrn {

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFont {
  std::string Name;     // empty: the desktop font's family
  int Size = 0;         // points; 0: the desktop font's size
  uint8_t Style = 0;    // TFontStyle bits
  TColor Color = clWindowText;

  bool operator==(const TFont&) const = default;
  QFont to_qfont() const;
};

// The desktop font the dialogs use by default.
TFont desktop_font();

}  // namespace zrn
