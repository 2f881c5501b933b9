// Blowfish-CBC over the platform cipher. The platform reads block halves big-endian, so each
// half is byte-swapped on the way in and out.
#include "crypto/blowfish.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "crypto/nettle_calls.h"
#include "crypto/secure.h"

namespace zrn {
namespace {

void swap_halves(std::uint8_t b[8]) {
  std::uint8_t t[8] = {b[3], b[2], b[1], b[0], b[7], b[6], b[5], b[4]};
  std::memcpy(b, t, 8);
}

struct Context {
  blowfish_ctx ctx;
  ~Context() { secure_wipe(&ctx, sizeof ctx); }
};

}  // namespace

std::string BLOWFISHCBC(bool encrypt, std::string_view key, std::string_view iv, std::string_view data) {
  // The platform key schedule divides by the key length: an empty key would crash it.
  if (key.empty()) return {};
  std::uint8_t key_buf[56] = {};
  std::size_t key_len = key.size() < sizeof key_buf ? key.size() : sizeof key_buf;
  std::memcpy(key_buf, key.data(), key_len);
  auto cipher = std::make_unique<Context>();
  // Weak keys are reported but still keyed; they are used like any other.
  nettle_calls().nettle_blowfish_set_key(&cipher->ctx, key_len, key_buf);
  secure_wipe(key_buf, sizeof key_buf);

  std::size_t blocks = data.size() / 8;
  std::string out(blocks * 8, '\0');
  std::uint8_t chain[8] = {};
  std::memcpy(chain, iv.data(), iv.size() < 8 ? iv.size() : 8);
  const auto* in = reinterpret_cast<const std::uint8_t*>(data.data());
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  for (std::size_t b = 0; b < blocks; ++b, in += 8, dst += 8) {
    std::uint8_t t[8];
    if (encrypt) {
      for (int i = 0; i < 8; ++i) t[i] = in[i] ^ chain[i];
      swap_halves(t);
      nettle_calls().nettle_blowfish_encrypt(&cipher->ctx, 8, t, t);
      swap_halves(t);
      std::memcpy(chain, t, 8);
      std::memcpy(dst, t, 8);
    } else {
      std::memcpy(t, in, 8);
      swap_halves(t);
      nettle_calls().nettle_blowfish_decrypt(&cipher->ctx, 8, t, t);
      swap_halves(t);
      for (int i = 0; i < 8; ++i) dst[i] = t[i] ^ chain[i];
      std::memcpy(chain, in, 8);
    }
    secure_wipe(t, sizeof t);
  }
  return out;
}

}  // namespace zrn
