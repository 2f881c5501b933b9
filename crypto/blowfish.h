// CBC mode over the Blowfish block cipher, with each 8-byte block read as two little-endian
// 32-bit halves (the stored texts depend on that byte order).
#pragma once

#include <string>
#include <string_view>

namespace zrn {

// CBC over the whole 8-byte blocks of data (a shorter tail is dropped). At most 56 key bytes
// are used; an empty key gives an empty result.
std::string BLOWFISHCBC(bool encrypt, std::string_view key, std::string_view iv, std::string_view data);

}  // namespace zrn
