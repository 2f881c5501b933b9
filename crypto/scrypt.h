// scrypt (RFC 7914), the memory-hard key derivation of sealed strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// Upper bound on the working memory V (N blocks of 128 * r bytes): parameters read from a
// stored text must not be able to demand more than this.
inline constexpr std::size_t kScryptMaxMemory = std::size_t{1} << 30;

// length bytes, or an empty result for bad parameters (N not a power of two above 1, r, p or
// length not above zero, p * 128 * r of 2^32 or more, V above kScryptMaxMemory) and when the
// memory cannot be had.
std::string SCRYPTKDF(std::string_view password, std::string_view salt, std::int32_t N, std::int32_t r,
                      std::int32_t p, std::int32_t length);

// PBKDF2-HMAC-SHA256 with one iteration.
std::string SCRYPTPBKDF2(std::string_view password, std::string_view salt, std::size_t length);
// The Salsa20 core with 8 rounds, in place on 16 words.
void SALSA208(std::uint32_t b[16]);
// in and out: 2r blocks of 16 words each; they must not overlap.
void SCRYPTBLOCKMIX(const std::uint32_t* in, std::uint32_t* out, std::size_t r);
// X: 32r words, replaced by its ROMix; V: N * 32r words of scratch; t: 32r words of scratch.
void SCRYPTROMIX(std::uint32_t* x, std::size_t r, std::size_t N, std::uint32_t* v, std::uint32_t* t);

}  // namespace zrn
