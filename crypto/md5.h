// MD5 (RFC 1321), kept for the script's hash function and old stored digests.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

struct MD5Context {
  uint32_t State[4];
  uint32_t Count[2];  // message bits modulo 2^64, low word first
  uint8_t Buffer[64];
};

using MD5Digest = std::array<uint8_t, 16>;

void MD5INIT(MD5Context& context);
void MD5UPDATE(MD5Context& context, const void* data, uint32_t count);
// Writes the digest, then zeroes every field of the context.
void MD5FINAL(MD5Context& context, MD5Digest& digest);
MD5Digest MD5STRING(std::string_view text);
// 32 lower-case hex digits.
std::string MD5PRINT(const MD5Digest& digest);

}  // namespace zrn
