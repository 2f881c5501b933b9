// AE-2 payload. The authentication code is compared in constant time so a forger learns
// nothing from how long a refusal takes.
#include "crypto/winzip_aes.h"

#include "crypto/aes.h"
#include "crypto/hmac.h"
#include "crypto/pbkdf2.h"
#include "crypto/random.h"
#include "crypto/secure.h"

namespace zrn {
namespace {

constexpr std::size_t kSalt = 16, kVerifier = 2, kMac = 10;
// The 66 bytes split into a 32-byte AES key, a 32-byte MAC key and the 2-byte verifier.
constexpr int kIterations = 1000, kKeyMaterial = 66;

// The accessors return views into bytes, valid only while this object lives; its destructor wipes
// them.
struct KeyMaterial {
  std::string bytes;
  KeyMaterial(std::string_view password, std::string_view salt)
      : bytes(PBKDF2(password, salt, kIterations, kKeyMaterial)) {}
  ~KeyMaterial() { secure_wipe(bytes); }
  std::string_view aes_key() const { return std::string_view(bytes).substr(0, 32); }
  std::string_view mac_key() const { return std::string_view(bytes).substr(32, 32); }
  std::string_view verifier() const { return std::string_view(bytes).substr(64, 2); }
};

// Keeps the first 10 of the 20 HMAC-SHA1 bytes.
std::string mac10(std::string_view key, std::string_view cipher) {
  const Hmac<Sha1> hmac(key);
  auto d = hmac.mac(cipher);
  return std::string(reinterpret_cast<const char*>(d.data()), kMac);
}

}  // namespace

std::string ZRNWINZIPAESENC(std::string_view password, std::string_view plain) {
  const std::string salt = ZRNRANDBYTES(kSalt);
  const KeyMaterial km(password, salt);
  std::string out;
  out.reserve(kSalt + kVerifier + plain.size() + kMac);
  out += salt;
  out += km.verifier();
  out += AESCTRCRYPT(km.aes_key(), plain);
  // Runs after the cipher text is appended, and skips the 18 bytes of salt and verifier so that
  // only cipher text is authenticated.
  out += mac10(km.mac_key(), std::string_view(out).substr(kSalt + kVerifier));
  return out;
}

std::string ZRNWINZIPAESDEC(std::string_view password, std::string_view payload, bool& ok) {
  ok = false;
  // Exactly 28 bytes means empty cipher text; anything shorter would make the unsigned subtraction
  // below wrap around.
  if (payload.size() < kSalt + kVerifier + kMac) return {};
  const std::string_view salt = payload.substr(0, kSalt);
  const std::string_view verifier = payload.substr(kSalt, kVerifier);
  const std::string_view cipher = payload.substr(kSalt + kVerifier, payload.size() - kSalt - kVerifier - kMac);
  const std::string_view code = payload.substr(payload.size() - kMac);
  const KeyMaterial km(password, salt);
  // Two bytes reject most wrong passwords early, but about 1 in 65536 gets through, so the code
  // check below decides.
  if (km.verifier() != verifier) return {};
  if (!ct_equal(mac10(km.mac_key(), cipher), code)) return {};
  // Reached only after authentication, so damaged input yields no plain text. CTR decrypts with
  // the same call that encrypts.
  std::string plain = AESCTRCRYPT(km.aes_key(), cipher);
  ok = true;
  return plain;
}

}  // namespace zrn
