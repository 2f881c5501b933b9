// Colour values as the choosers hand them back to scripts: the toolkit's colour-to-text form
// (clRed for named colours, else "$" and eight hex digits) and the forms COLORDLGMODE selects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// "clRed" for a named colour, else "$" and eight upper-case hex digits of the value.
std::string colour_to_text(int32_t colour);
// The chosen colour in the form of mode ("NORMAL", "HEXONLY", "RGBONLY", else WEBONLY).
std::string colour_in_mode(int32_t colour, std::string_view mode);
// Hex digits of a $BBGGRR value (as custom-colour lines hold them) turned into the six
// upper-case digits red, green, blue, which the colour names read back as the same colour.
std::string SWAPHEXRGB(std::string_view bgr_hex);

}  // namespace zrn
