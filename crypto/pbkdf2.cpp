// PBKDF2-HMAC-SHA1. The padded-key hash states are computed once per call, so each iteration
// costs two compressions; long iteration counts (50000 for passphrase texts) depend on that.
#include "crypto/pbkdf2.h"

#include "crypto/hmac.h"
#include "crypto/secure.h"

namespace zrn {

std::string PBKDF2(std::string_view password, std::string_view salt, int32_t iterations,
                   int32_t length) {
  if (length <= 0) return {};
  const Hmac<Sha1> prf(password);
  const size_t blocks = (size_t(length) + 19) / 20;
  std::string out;
  out.reserve(blocks * 20);
  for (size_t i = 1; i <= blocks; ++i) {
    const uint8_t index[4] = {uint8_t(i >> 24), uint8_t(i >> 16), uint8_t(i >> 8), uint8_t(i)};
    Sha1 first = prf.begin();
    first.update(salt);
    first.update(index, sizeof index);
    TSHA1Digest u = prf.finish(first);
    TSHA1Digest block = u;
    for (int32_t j = 2; j <= iterations; ++j) {
      u = prf.mac(u.data(), u.size());
      for (size_t k = 0; k < block.size(); ++k) block[k] ^= u[k];
    }
    out.append(reinterpret_cast<const char*>(block.data()), block.size());
    secure_wipe(u.data(), u.size());
    secure_wipe(block.data(), block.size());
  }
  out.resize(size_t(length));
  return out;
}

}  // namespace zrn
