// SHA-1 one-shot forms over the platform implementation.
#include "crypto/sha1.h"

#include "crypto/encoding.h"

namespace zrn {

std::string sha1_raw(std::string_view text) {
  Sha1 h;
  h.update(text);
  const TSHA1Digest d = h.final();
  return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

std::string ZRNSHA1HEX(std::string_view text) { return ZRNHEXENC(sha1_raw(text)); }

}  // namespace zrn
