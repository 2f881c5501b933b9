// PBKDF2 (RFC 8018) with HMAC-SHA1 as its pseudo-random function.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// length bytes derived from password and salt; empty for a length of 0 or less. An iteration
// count of 1 or less yields the first HMAC of each block alone.
std::string PBKDF2(std::string_view password, std::string_view salt, int32_t iterations,
                   int32_t length);

}  // namespace zrn
