#include "platform/ui/colour.h"

#include <array>

namespace zrn {
namespace {

// The light appearance's system colours, indexed by the low byte of a system colour.
constexpr std::array<TColor, 32> kSystemColours = {
    0xC8C8C8,  // scroll bar
    0xECECEC,  // background
    0xD77800,  // active caption
    0xC0C0C0,  // inactive caption
    0xFFFFFF,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0x000000,  // caption text
    0xB4B4B4,  // active border
    0xB4B4B4,  // inactive border
    0xABABAB,  // application workspace
    0xD77800,  // highlight
    0xFFFFFF,  // highlight text
    0xECECEC,  // button face
    0xA0A0A0,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0x808080,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x696969,  // 3-D dark shadow
    0xE3E3E3,  // 3-D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0xECECEC,  // (unused)
    0xCC6600,  // hot light
    0xEAD1B9,  // gradient active caption
    0xF2E4D7,  // gradient inactive caption
    0xD77800,  // menu highlight
    0xECECEC,  // menu bar
    0xECECEC,  // form
};

}  // namespace

bool is_undefined_colour(TColor colour) {
  if ((colour & kSystemColourBit) == 0) return false;
  return (static_cast<uint32_t>(colour) & ~static_cast<uint32_t>(kSystemColourBit)) >= kSystemColours.size();
}

TColor ColorToRGB(TColor colour) {
  if (colour == clDefault || colour == clNone) return kSystemColours[0x05];
  if (is_undefined_colour(colour)) return kSystemColours[0x08];
  if ((colour & kSystemColourBit) != 0) return kSystemColours[static_cast<uint32_t>(colour) & 0xFFu];
  return colour & 0x00FFFFFF;
}

}  // namespace zrn
