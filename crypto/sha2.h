// SHA-256 and SHA-512 (FIPS 180-4): streaming contexts and the one-shot forms the rest of the
// crypto layer and the script functions call. Byte strings travel in std::string.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

using TSHA256Digest = std::array<uint8_t, 32>;
using TSHA512Digest = std::array<uint8_t, 64>;

class Sha256 {
 public:
  static constexpr size_t kBlockSize = 64;
  static constexpr size_t kDigestSize = 32;

  Sha256() { reset(); }
  void reset();
  void update(const void* data, size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  // Finishes the digest; the context must be reset before it is used again.
  TSHA256Digest final();

 private:
  uint32_t m_state[8];
  uint64_t m_length;  // bytes hashed so far
  uint8_t m_buffer[kBlockSize];
  size_t m_used;
};

class Sha512 {
 public:
  static constexpr size_t kBlockSize = 128;
  static constexpr size_t kDigestSize = 64;

  Sha512() { reset(); }
  void reset();
  void update(const void* data, size_t size);
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  TSHA512Digest final();

 private:
  uint64_t m_state[8];
  uint64_t m_length;
  uint8_t m_buffer[kBlockSize];
  size_t m_used;
};

// The 32 raw digest bytes of SHA-256.
std::string SHA256RAW(std::string_view text);
// 64 lower-case hex digits.
std::string ZRNSHA256HEX(std::string_view text);

TSHA512Digest SHA512(const uint8_t* data, size_t size);
// The 64 raw digest bytes of SHA-512.
std::string SHA512RAW(std::string_view text);
// 128 lower-case hex digits.
std::string ZRNSHA512HEX(std::string_view text);

}  // namespace zrn
