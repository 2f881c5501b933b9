// Sealed strings. The scrypt parameters of a stored text are bounded before any key is derived,
// and the MAC is checked in constant time before anything is decrypted.
#include "crypto/seal.h"

#include <cstdint>

#include "crypto/aes.h"
#include "crypto/encoding.h"
#include "crypto/hmac.h"
#include "crypto/random.h"
#include "crypto/scrypt.h"
#include "crypto/secure.h"
#include "support/zrn_error.h"

namespace zrn {
namespace {

// Encrypts a text under a password and opens it again. Both directions build 64 key bytes from the
// password and a stored salt, using one half for AES and the other for the MAC. Sealing encrypts
// and then authenticates; opening goes the other way, from format and parameter limits to key
// derivation, MAC and decryption. Opening turns every failure into false, while sealing throws.
constexpr std::string_view kPrefix = "zrn1.";
constexpr std::size_t kHeader = 5, kSalt = 16, kMac = 32;
// The third byte is an exponent: 1 << 15 gives N = 32768, with r = 8 and p = 1.
constexpr unsigned char kWrittenHeader[kHeader] = {1, 1, 15, 8, 1};

struct Keys {
  std::string bytes;
  explicit Keys(std::string b) : bytes(std::move(b)) {}
  ~Keys() { secure_wipe(bytes); }
  std::string_view aes() const { return std::string_view(bytes).substr(0, 32); }
  std::string_view mac() const { return std::string_view(bytes).substr(32, 32); }
};

std::string mac_of(std::string_view key, std::string_view body_without_mac) {
  std::string covered(kPrefix);
  covered += body_without_mac;
  return HMACSHA256RAW(key, covered);
}

}  // namespace

bool ZRNISSEALED(std::string_view text) { return text.substr(0, kPrefix.size()) == kPrefix; }

std::string ZRNSEAL(std::string_view password, std::string_view plain) {
  std::string body(reinterpret_cast<const char*>(kWrittenHeader), kHeader);
  // ZRNAESCTR is given no nonce, so the fresh salt, through the key it yields, is what keeps two
  // seals under one password from sharing a key stream.
  const std::string salt = ZRNRANDBYTES(kSalt);
  body += salt;
  const Keys keys(SCRYPTKDF(password, salt, 1 << kWrittenHeader[2], kWrittenHeader[3], kWrittenHeader[4], 64));
  if (keys.bytes.size() != 64) throw ZrnError("Exception", "seal: key derivation failed");
  body += ZRNAESCTR(keys.aes(), plain);
  const std::string mac = mac_of(keys.mac(), body);
  if (mac.size() != kMac) throw ZrnError("Exception", "seal: mac failed");
  return std::string(kPrefix) + base64_encode(body + mac);
}

bool ZRNOPEN(std::string_view password, std::string_view sealed, std::string& plain) {
  plain.clear();
  try {
    if (!ZRNISSEALED(sealed)) return false;
    const std::string_view text = sealed.substr(kPrefix.size());
    if (text.empty() || !ZRNB64VALID(text)) return false;
    const std::string raw = base64_decode(text);
    // An empty plain text gives exactly 5 + 16 + 32 = 53 bytes; anything shorter would make the
    // cipher length below wrap.
    if (raw.size() < kHeader + kSalt + kMac) return false;
    const auto h = [&](std::size_t i) { return static_cast<unsigned char>(raw[i]); };
    if (h(0) != 1 || h(1) != 1 || h(2) < 15 || h(2) > 20 || h(3) < 1 || h(3) > 16 || h(4) < 1 || h(4) > 4)
      return false;
    const std::string_view all(raw);
    const std::string_view salt = all.substr(kHeader, kSalt);
    const std::string_view cipher = all.substr(kHeader + kSalt, all.size() - kHeader - kSalt - kMac);
    const Keys keys(SCRYPTKDF(password, salt, 1 << h(2), h(3), h(4), 64));
    // Parameters within the limits can still exceed the memory bound: 2^20 with r = 16 needs 2
    // GiB, so the key comes back empty.
    if (keys.bytes.size() != 64) return false;
    const std::string expected = mac_of(keys.mac(), all.substr(0, all.size() - kMac));
    if (expected.size() != kMac || !ct_equal(expected, all.substr(all.size() - kMac))) return false;
    // Counter mode XORs a key stream, so the same call encrypts and decrypts.
    plain = ZRNAESCTR(keys.aes(), cipher);
    return true;
  } catch (...) {
    plain.clear();
    return false;
  }
}

}  // namespace zrn
