// One-shot HMAC forms.
#include "crypto/hmac.h"

#include "crypto/encoding.h"

namespace zrn {
namespace {

// Turns the keyed Hmac template into one-shot string functions. hmac_bytes sets up the key,
// processes one message and returns the raw digest, which the hex forms then encode. The
// padded-key states are computed anew on each call.
template <class H>
std::string hmac_bytes(std::string_view key, std::string_view message) {
  const auto d = Hmac<H>(key).mac(message);
  // The explicit length matters: a digest may contain zero bytes.
  return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

}  // namespace

std::string HMACSHA1(std::string_view key, std::string_view message) {
  return hmac_bytes<Sha1>(key, message);
}

std::string HMACSHA256RAW(std::string_view key, std::string_view message) {
  return hmac_bytes<Sha256>(key, message);
}

std::string ZRNHMACSHA256HEX(std::string_view key, std::string_view message) {
  return ZRNHEXENC(HMACSHA256RAW(key, message));
}

std::string hmac_sha512_raw(std::string_view key, std::string_view message) {
  return hmac_bytes<Sha512>(key, message);
}

std::string ZRNHMACSHA512HEX(std::string_view key, std::string_view message) {
  return ZRNHEXENC(hmac_sha512_raw(key, message));
}

}  // namespace zrn
