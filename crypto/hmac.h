// HMAC (RFC 2104) over SHA-1, SHA-256 and SHA-512. The key always comes before the message.
// Keys longer than the block are hashed first; shorter ones are padded with zero bytes.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "crypto/secure.h"
#include "crypto/sha1.h"
#include "crypto/sha2.h"

namespace zrn {

// A keyed HMAC whose padded-key states are computed once, for callers that MAC many messages
// under one key (PBKDF2, scrypt). H is Sha1, Sha256 or Sha512.
template <class H>
class Hmac {
 public:
  using Digest = decltype(H().final());

  explicit Hmac(std::string_view key) {
    uint8_t block[H::kBlockSize] = {};
    if (key.size() > H::kBlockSize) {
      H h;
      h.update(key);
      const Digest d = h.final();
      std::memcpy(block, d.data(), d.size());
    } else if (!key.empty()) {
      std::memcpy(block, key.data(), key.size());
    }
    for (auto& b : block) b ^= 0x36;
    m_inner.update(block, sizeof block);
    for (auto& b : block) b ^= 0x36 ^ 0x5c;
    m_outer.update(block, sizeof block);
    secure_wipe(block, sizeof block);
  }
  ~Hmac() {
    secure_wipe(&m_inner, sizeof m_inner);
    secure_wipe(&m_outer, sizeof m_outer);
  }

  Digest mac(const void* message, size_t size) const {
    H inner = m_inner;
    inner.update(message, size);
    const Digest d = inner.final();
    H outer = m_outer;
    outer.update(d.data(), d.size());
    return outer.final();
  }
  Digest mac(std::string_view message) const { return mac(message.data(), message.size()); }

  // Starts a MAC over a message given in several pieces.
  H begin() const { return m_inner; }
  Digest finish(H& inner) const {
    const Digest d = inner.final();
    H outer = m_outer;
    outer.update(d.data(), d.size());
    return outer.final();
  }

 private:
  H m_inner;
  H m_outer;
};

// 20-byte HMAC-SHA1.
std::string HMACSHA1(std::string_view key, std::string_view message);
// 32-byte HMAC-SHA256.
std::string HMACSHA256RAW(std::string_view key, std::string_view message);
// 64 lower-case hex digits of HMAC-SHA256.
std::string ZRNHMACSHA256HEX(std::string_view key, std::string_view message);
// 64-byte HMAC-SHA512.
std::string hmac_sha512_raw(std::string_view key, std::string_view message);
// 128 lower-case hex digits of HMAC-SHA512.
std::string ZRNHMACSHA512HEX(std::string_view key, std::string_view message);

}  // namespace zrn
