// Passphrase format over AES-256-CBC or Blowfish-CBC. Tagged texts are checked in constant time
// before anything is decrypted; the untagged older form can only be screened for plausible
// (UTF-8) plain text.
#include "crypto/passphrase.h"

#include <cstdint>

#include "crypto/aes.h"
#include "crypto/blowfish.h"
#include "crypto/encoding.h"
#include "crypto/hmac.h"
#include "crypto/pbkdf2.h"
#include "crypto/random.h"
#include "crypto/secure.h"

namespace zrn {
namespace {

constexpr std::size_t kSalt = 16, kTag = 12;
constexpr int kIterations = 50000;

struct Cipher {
  std::size_t block;
  std::string (*cbc)(bool, std::string_view, std::string_view, std::string_view);
};

const Cipher kCiphers[] = {{16, AESCBC}, {8, BLOWFISHCBC}};
const char* const kModes[] = {"AES", "BF"};

const Cipher* select_cipher(std::string_view mode) {
  std::string upper(mode);
  for (auto& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::size_t i = 0; i < std::size(kModes); ++i)
    if (upper == kModes[i]) return &kCiphers[i];
  return nullptr;
}

// Wipes derived keys however the call ends.
struct Secret {
  std::string bytes;
  explicit Secret(std::string b) : bytes(std::move(b)) {}
  ~Secret() { secure_wipe(bytes); }
  std::string_view part(std::size_t pos, std::size_t n) const { return std::string_view(bytes).substr(pos, n); }
};

std::string tag_of(std::string_view mac_key, std::string_view covered) {
  auto d = Hmac<Sha1>(mac_key).mac(covered);
  return std::string(reinterpret_cast<const char*>(d.data()), kTag);
}

// The sequence rule of the runtime's UTF-8 helpers: a lead byte C2-F4 followed by enough
// continuation bytes; overlong 3- and 4-byte forms and surrogates pass.
bool plausible_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t want = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
    if (want == 1 || b < 0xC2 || b > 0xF4 || s.size() - i < want) return false;
    for (std::size_t k = 1; k < want; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += want;
  }
  return true;
}

std::string encrypt_text(const Cipher& c, std::string_view passphrase, std::string_view data) {
  const std::string salt = ZRNRANDBYTES(kSalt);
  const std::string iv = ZRNRANDBYTES(static_cast<std::int32_t>(c.block));
  const Secret keys(PBKDF2(passphrase, salt, kIterations, 52));
  std::string body = salt + iv;
  std::string padded = PKCS7PAD(data, static_cast<int>(c.block));
  body += c.cbc(true, keys.part(0, 32), iv, padded);
  secure_wipe(padded);
  body += tag_of(keys.part(32, 20), body);
  return base64_encode(body);
}

std::string decrypt_text(const Cipher& c, std::string_view passphrase, std::string_view text) {
  const std::string raw = base64_decode(text);
  const std::size_t bs = c.block;
  if (raw.size() < kSalt + bs) return {};
  const std::string_view all(raw);
  const std::string_view salt = all.substr(0, kSalt), iv = all.substr(kSalt, bs);
  const std::string_view rest = all.substr(kSalt + bs);
  std::string plain;
  if (rest.size() % bs == kTag % bs) {
    if (rest.size() <= kTag) return {};
    const std::string_view cipher = rest.substr(0, rest.size() - kTag);
    const Secret keys(PBKDF2(passphrase, salt, kIterations, 52));
    const std::string expected = tag_of(keys.part(32, 20), all.substr(0, all.size() - kTag));
    if (!ct_equal(expected, rest.substr(rest.size() - kTag))) return {};
    Secret padded(c.cbc(false, keys.part(0, 32), iv, cipher));
    return PKCS7UNPAD(padded.bytes, static_cast<int>(bs));
  }
  if (rest.empty() || rest.size() % bs != 0) return {};
  // Older untagged form: nothing authenticates it, so a wrong passphrase can only be caught by
  // bad padding or a result that is not text.
  const Secret key(PBKDF2(passphrase, salt, kIterations, 32));
  Secret padded(c.cbc(false, key.bytes, iv, rest));
  plain = PKCS7UNPAD(padded.bytes, static_cast<int>(bs));
  if (!plain.empty() && !plausible_utf8(plain)) {
    secure_wipe(plain);
    return {};
  }
  return plain;
}

}  // namespace

std::string ZRNSTRONGCRYPT(std::string_view mode, bool encrypt, std::string_view passphrase,
                           std::string_view data) {
  const Cipher* c = select_cipher(mode);
  if (!c) return {};
  try {
    return encrypt ? encrypt_text(*c, passphrase, data) : decrypt_text(*c, passphrase, data);
  } catch (const EZrnRandom&) {
    throw;
  } catch (...) {
    return {};
  }
}

}  // namespace zrn
