// The platform's integer conversion, as colour parts and @BINARY read numbers: blanks and tabs
// before, a sign, then decimal, "$" / "x" / "0x" hexadecimal, "&" octal or "%" binary. Decimal
// values must fit the signed range; prefixed ones may use every bit (so "$FFFFFFFF" is -1 in 32).
#pragma once

#include <cstdint>
#include <string_view>

namespace zrn {

// False, leaving out alone, for anything the grammar refuses or that does not fit.
bool platform_int32(std::string_view s, int32_t& out);
bool platform_int64(std::string_view s, int64_t& out);

}  // namespace zrn
