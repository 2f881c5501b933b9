/*
 * Writes 32-bit colour values as text. A value holds red in its low byte, green in the next and
 * blue in the third, so web-style output has to reverse the bytes. Where a name is wanted the
 * table is searched first, and the digit helpers serve as the fallback.
 */
#include "commands/dialog_input/colour_text.h"

#include <array>

#include "support/ascii.h"
#include "support/text_helpers.h"

namespace zrn {
namespace {

struct NamedColour {
  int32_t value;
  std::string_view name;
};

// The toolkit's named colours, first match wins (so $C0C0C0 is clSilver, not a grey alias).
constexpr std::array<NamedColour, 22> kNamedColours = {{
    {0x000000, "clBlack"},     {0x000080, "clMaroon"},   {0x008000, "clGreen"},
    {0x008080, "clOlive"},     {0x800000, "clNavy"},     {0x800080, "clPurple"},
    {0x808000, "clTeal"},      {0x808080, "clGray"},     {0xC0C0C0, "clSilver"},
    {0x0000FF, "clRed"},       {0x00FF00, "clLime"},     {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"},      {0xFF00FF, "clFuchsia"},  {0xFFFF00, "clAqua"},
    {0xFFFFFF, "clWhite"},     {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"},
    {0xF0FBFF, "clCream"},     {0xA4A0A0, "clMedGray"},  {0x1FFFFFFF, "clNone"},
    {0x20000000, "clDefault"},
}};

constexpr char kHex[] = "0123456789ABCDEF";

std::string hex_digits(uint32_t v, int digits) {
  std::string s;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) s.push_back(kHex[(v >> shift) & 15]);
  return s;
}

// Compares all 32 bits, so 0x010000FF is not clRed; null tells the caller to fall back to digits.
const NamedColour* named(int32_t colour) {
  for (const NamedColour& c : kNamedColours) {
    if (c.value == colour) return &c;
  }
  return nullptr;
}

std::string rgb_hex(uint32_t v) {
  return hex_digits(v & 0xFF, 2) + hex_digits((v >> 8) & 0xFF, 2) + hex_digits((v >> 16) & 0xFF, 2);
}

}  // namespace

std::string colour_to_text(int32_t colour) {
  if (const NamedColour* c = named(colour)) return std::string(c->name);
  return "$" + hex_digits(static_cast<uint32_t>(colour), 8);
}

std::string colour_in_mode(int32_t colour, std::string_view mode) {
  const uint32_t v = static_cast<uint32_t>(colour);
  if (mode == "NORMAL") {
    // Dropping the leading "cl" turns clRed into RED.
    if (const NamedColour* c = named(colour)) return ascii_upper_copy(c->name.substr(2));
    return rgb_hex(v);
  }
  if (mode == "HEXONLY") return "$" + hex_digits(v, 8);
  if (mode == "RGBONLY") {
    return STRVAL(v & 0xFF) + "|" + STRVAL((v >> 8) & 0xFF) + "|" + STRVAL((v >> 16) & 0xFF);
  }
  // Reached by WEBONLY and by a mode that matches none of the above: 0x0080FF gives #FF8000.
  return "#" + rgb_hex(v);
}

// Reading stops at the first character that is not a hex digit, so an empty text gives 000000.
// Past eight digits the oldest shift out, and rgb_hex ignores the top byte: 000080FF gives FF8000.
std::string SWAPHEXRGB(std::string_view bgr_hex) {
  uint32_t v = 0;
  for (char c : bgr_hex) {
    uint32_t d;
    if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
    else break;
    v = v * 16 + d;
  }
  return rgb_hex(v);
}

}  // namespace zrn
