// SHA-1 from the platform library; only HMAC-SHA1, PBKDF2 and the script's hash function use it.
#pragma once


#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "crypto/nettle_calls.h"

namespace zrn {

using TSHA1Digest = std::array<uint8_t, 20>;

// Same shape as Sha256 and Sha512, so HMAC is written once for all three.
class Sha1 {
 public:
  static constexpr size_t kBlockSize = 64;
  static constexpr size_t kDigestSize = 20;

  Sha1() { reset(); }
  void reset() { nettle_calls().nettle_sha1_init(&m_ctx); }
  void update(const void* data, size_t size) {
    nettle_calls().nettle_sha1_update(&m_ctx, size, static_cast<const uint8_t*>(data));
  }
  void update(std::string_view bytes) { update(bytes.data(), bytes.size()); }
  TSHA1Digest final() {
    TSHA1Digest d;
    nettle_calls().nettle_sha1_digest(&m_ctx, d.size(), d.data());
    return d;
  }

 private:
  sha1_ctx m_ctx;
};

// The 20 raw digest bytes of SHA-1.
std::string sha1_raw(std::string_view text);
// 40 lower-case hex digits.
std::string ZRNSHA1HEX(std::string_view text);

}  // namespace zrn
