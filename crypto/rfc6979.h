// Deterministic ECDSA nonces (RFC 6979, HMAC-SHA256) for P-256. The state lives in the object
// that the signer's random callback receives, so signing keeps no global nonce state.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zrn {

class Rfc6979State {
 public:
  // key: the 32-byte private key; e: the 32-byte reduced hash.
  Rfc6979State(std::string_view key, std::string_view e);
  ~Rfc6979State();
  Rfc6979State(const Rfc6979State&) = delete;
  Rfc6979State& operator=(const Rfc6979State&) = delete;

  std::array<std::uint8_t, 32> K{}, V{};
  bool first = true;
};

// The next nonce candidate in 1 .. n - 1 as four 64-bit words, least significant first.
// Always true.
bool RFC6979NEXTK(Rfc6979State& state, std::uint64_t candidate[4]);

}  // namespace zrn
