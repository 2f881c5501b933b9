// RFC 6979 nonce generation: set-up and the step h.3 loop, each candidate below the P-256 order.
#include "crypto/rfc6979.h"

#include <string>

#include "crypto/es256.h"
#include "crypto/hmac.h"
#include "crypto/secure.h"

namespace zrn {
namespace {

using Block = std::array<std::uint8_t, 32>;

std::string_view view(const Block& b) { return {reinterpret_cast<const char*>(b.data()), b.size()}; }

// out = HMAC(key, parts...), with the concatenation wiped afterwards.
void hmac_into(Block& out, const Block& key, std::initializer_list<std::string_view> parts) {
  // The parts are copied and the HMAC is finished before out is written, so out may be the same
  // block as key or as one of the parts.
  std::string message;
  for (auto p : parts) message += p;
  const auto d = Hmac<Sha256>(view(key)).mac(message);
  secure_wipe(message);
  std::copy(d.begin(), d.end(), out.begin());
}

}  // namespace

Rfc6979State::Rfc6979State(std::string_view key, std::string_view e) {
  V.fill(0x01);
  K.fill(0x00);
  hmac_into(K, K, {view(V), std::string_view("\x00", 1), key, e});
  hmac_into(V, K, {view(V)});
  hmac_into(K, K, {view(V), std::string_view("\x01", 1), key, e});
  hmac_into(V, K, {view(V)});
  first = true;
}

Rfc6979State::~Rfc6979State() {
  secure_wipe(K.data(), K.size());
  secure_wipe(V.data(), V.size());
}

bool RFC6979NEXTK(Rfc6979State& s, std::uint64_t candidate[4]) {
  for (;;) {
    if (!s.first) {
      // Runs before every candidate but the first, so a rejected value, or a further call on the
      // same state, moves on to a new one.
      hmac_into(s.K, s.K, {view(s.V), std::string_view("\x00", 1)});
      hmac_into(s.V, s.K, {view(s.V)});
    }
    s.first = false;
    hmac_into(s.V, s.K, {view(s.V)});
    bool zero = true;
    // Visits all 32 bytes even after a nonzero one.
    for (auto b : s.V) zero = zero && b == 0;
    if (!zero && BELOWORDER(view(s.V))) break;
  }
  for (int w = 0; w < 4; ++w) {
    std::uint64_t v = 0;
    // V is big-endian while the words run from the least significant: w = 0 takes bytes 24 to 31,
    // w = 3 bytes 0 to 7.
    for (int i = 0; i < 8; ++i) v = v << 8 | s.V[8 * (3 - w) + i];
    candidate[w] = v;
  }
  return true;
}

}  // namespace zrn
