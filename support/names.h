// Colour, cursor and shortcut words as scripts write them (RED, #FF8000, 255|0|0, HAND, Ctrl+S),
// turned into the values the user interface takes. Each looks its words up by position in a
// packed keyword text.
#pragma once

#include <cstdint>
#include <string_view>

namespace zrn {

using TColArray = int32_t[27];
// Colour values by name slot: 0x00BBGGRR, or 0x80000000 + index for a system colour.
extern const TColArray COLARRAY;

// Colour value, or -1 when the text is not a colour. A red or green part of the r|g|b form that
// is not an integer raises EConvertError.
int32_t STCOLOR(std::string_view text);
// Cursor number (0 or negative) of an upper-case cursor name; 0 when unknown.
int32_t CURSORSTYLE(std::string_view name);
// Virtual-key code plus 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
uint16_t SHORTCUTFROMTEXT(std::string_view text);

}  // namespace zrn
