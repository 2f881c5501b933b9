// The security @functions: digests, MACs, text encodings, passphrase encryption and ES256 through
// @ENCRYPT, sealed strings, Ed25519 signatures and random UUIDs. Bad input never sets an error
// number: it gives the empty result (and OK false for the sealed-string functions).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/security/scramble.h"
#include "crypto/ed25519.h"
#include "crypto/encoding.h"
#include "crypto/es256.h"
#include "crypto/hmac.h"
#include "crypto/md5.h"
#include "crypto/passphrase.h"
#include "crypto/seal.h"
#include "crypto/secure.h"
#include "crypto/sha1.h"
#include "crypto/sha2.h"
#include "engine/api.h"
#include "support/ascii.h"
#include "support/platform_info.h"
#include "support/text_helpers.h"
#include "support/utf8.h"

namespace zrn {
namespace {

// MD5, CRC and the scramble hash the Windows-1252 form when the text has one.
std::string cp1252_form(std::string_view text) {
  // The conversion reports through ok whether each character fits in one byte. "é" is then hashed
  // as the single byte E9; a text with a character outside the code page keeps its UTF-8 bytes, so
  // such a text still gets a digest.
  bool ok = false;
  std::string bytes = U8TOCP1252(text, ok);
  return ok ? bytes : std::string(text);
}

std::string hex32(uint32_t v) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string s(8, '0');
  // Digits are written from the right, lowest four bits first, and all eight places are visited,
  // so leading zeros stay: 0x1A2B gives "00001a2b".
  for (int i = 7; i >= 0; --i, v >>= 4) s[static_cast<size_t>(i)] = kDigits[v & 15];
  return s;
}

bool blank(std::string_view text) { return trim_text(text).empty(); }

// Bytes of a hex input of the *HEX modes: blank text is zero bytes; false for bad hexadecimal.
bool hex_input(std::string_view text, std::string& bytes) {
  bytes.clear();
  // Blank text has to be settled before decoding, because an empty result from ZRNHEXDEC is taken
  // as the sign of bad hexadecimal. This lets SHA256HEX of a blank text return the digest of a
  // zero-length message instead of nothing.
  if (blank(text)) return true;
  bytes = ZRNHEXDEC(text);
  return !bytes.empty();
}

using ModeFunction = std::string (*)(Level& lv, const std::string& text);

std::string mode_md5(Level&, const std::string& t) { return MD5PRINT(MD5STRING(cp1252_form(t))); }
std::string mode_crc(Level&, const std::string& t) { return hex32(CRCSTRING(cp1252_form(t))); }
std::string mode_sha1(Level&, const std::string& t) { return ZRNSHA1HEX(t); }
std::string mode_sha256(Level&, const std::string& t) { return ZRNSHA256HEX(t); }
std::string mode_sha512(Level&, const std::string& t) { return ZRNSHA512HEX(t); }
std::string mode_hmac256(Level& lv, const std::string& t) {
  // The key is the argument after the mode word. Modes without a key never read it, so each
  // handler takes from the line only what it needs.
  const std::string key = GETARG(lv);
  return ZRNHMACSHA256HEX(key, t);
}
std::string mode_hmac512(Level& lv, const std::string& t) {
  const std::string key = GETARG(lv);
  return ZRNHMACSHA512HEX(key, t);
}
std::string mode_sha256hex(Level&, const std::string& t) {
  std::string bytes;
  return hex_input(t, bytes) ? ZRNSHA256HEX(bytes) : std::string();
}
std::string mode_sha512hex(Level&, const std::string& t) {
  std::string bytes;
  return hex_input(t, bytes) ? ZRNSHA512HEX(bytes) : std::string();
}
std::string mode_hmac256hex(Level& lv, const std::string& t) {
  // The key argument is read before either text is checked, so it has left the line even when the
  // message turns out to be bad hexadecimal.
  const std::string key_text = GETARG(lv);
  std::string key, message;
  // The message is decoded first and the key only if that succeeded. A blank key passes as a key
  // of zero bytes.
  if (!hex_input(t, message) || !hex_input(key_text, key)) return {};
  std::string mac = ZRNHMACSHA256HEX(key, message);
  secure_wipe(key.data(), key.size());
  return mac;
}
std::string mode_hmac512hex(Level& lv, const std::string& t) {
  const std::string key_text = GETARG(lv);
  std::string key, message;
  if (!hex_input(t, message) || !hex_input(key_text, key)) return {};
  std::string mac = ZRNHMACSHA512HEX(key, message);
  secure_wipe(key.data(), key.size());
  return mac;
}
std::string mode_aes(Level& lv, const std::string& t) {
  // The flag picks the direction: true encrypts, false decrypts. The four passphrase modes differ
  // only in this flag and the cipher word, and fn_reseal uses the AES decrypting form for data
  // that is not sealed.
  return ZRNSTRONGCRYPT("AES", true, GETARG(lv), t);
}
std::string mode_aesdec(Level& lv, const std::string& t) {
  return ZRNSTRONGCRYPT("AES", false, GETARG(lv), t);
}
std::string mode_bf(Level& lv, const std::string& t) {
  return ZRNSTRONGCRYPT("BF", true, GETARG(lv), t);
}
std::string mode_bfdec(Level& lv, const std::string& t) {
  return ZRNSTRONGCRYPT("BF", false, GETARG(lv), t);
}
std::string mode_es256(Level& lv, const std::string& t) {
  return ZRNHEXENC(ZRNES256SIGN(t, GETARG(lv)));
}
std::string mode_es256url(Level& lv, const std::string& t) {
  // Same signing call as ES256; only the text form of the signature bytes differs, URL-style
  // base64 here and hexadecimal there.
  return ZRNB64URLENC(ZRNES256SIGN(t, GETARG(lv)));
}
std::string mode_b64(Level&, const std::string& t) { return base64_encode(t); }
std::string mode_b64dec(Level&, const std::string& t) { return base64_decode(t); }
std::string mode_b64url(Level&, const std::string& t) { return ZRNB64URLENC(t); }
std::string mode_b64urldec(Level&, const std::string& t) {
  std::string bytes;
  // The decoder answers with a flag, so its output is used only on success and anything written
  // before a failure is dropped.
  return ZRNB64URLDEC(t, bytes) ? bytes : std::string();
}
std::string mode_hex(Level&, const std::string& t) { return ZRNHEXENC(t); }
std::string mode_hexdec(Level&, const std::string& t) { return ZRNHEXDEC(t); }
std::string mode_b64hex(Level&, const std::string& t) {
  // Validity is tested apart from the decoding, so malformed base64 gives an empty text rather
  // than the hexadecimal of whatever base64_decode returns for it.
  return ZRNB64VALID(t) ? ZRNHEXENC(base64_decode(t)) : std::string();
}
std::string mode_hexb64(Level&, const std::string& t) { return base64_encode(ZRNHEXDEC(t)); }

// Pairs a mode word with its handler. The handler receives the text already read and may take
// further arguments from the level, which stands just behind the mode word at that moment.
struct Mode {
  std::string_view word;
  ModeFunction run;
};

// Mode words are compared whole (no packed-table prefixes): "MD" is not MD5 but a scramble seed.
constexpr Mode kModes[] = {
    {"MD5", mode_md5},           {"CRC", mode_crc},
    {"SHA1", mode_sha1},         {"SHA256", mode_sha256},
    {"SHA512", mode_sha512},     {"HMAC256", mode_hmac256},
    {"HMAC512", mode_hmac512},   {"SHA256HEX", mode_sha256hex},
    {"SHA512HEX", mode_sha512hex}, {"HMAC256HEX", mode_hmac256hex},
    {"HMAC512HEX", mode_hmac512hex}, {"AES", mode_aes},
    {"AESDEC", mode_aesdec},     {"BF", mode_bf},
    {"BFDEC", mode_bfdec},       {"ES256", mode_es256},
    {"ES256URL", mode_es256url}, {"B64", mode_b64},
    {"B64DEC", mode_b64dec},     {"B64URL", mode_b64url},
    {"B64URLDEC", mode_b64urldec}, {"HEX", mode_hex},
    {"HEXDEC", mode_hexdec},     {"B64HEX", mode_b64hex},
    {"HEXB64", mode_hexb64},
};

void fn_encrypt(Level& lv, std::string& r) {
  r = GETARG(lv);
  const std::string mode = GETARGUC(lv);
  for (const Mode& m : kModes) {
    if (m.word == mode) {
      // r is both the handler's input and the target. This works because the handler returns a new
      // string, and r is overwritten only after it has finished.
      r = m.run(lv, r);
      return;
    }
  }
  // Any other word: the scramble, seeded by the word when it is an integer.
  constexpr int32_t kNoSeed = INT32_MIN;
  const int32_t given = TEXTTOINTDEF(mode, kNoSeed);
  // INT32_MIN doubles as the "not a number" mark, so a second parse with another default tells the
  // two cases apart. For "-2147483648" both calls return that value and it counts as a seed; for
  // "FOO" the first gives INT32_MIN and the second 0, so the built-in seed is used. Negative seeds
  // wrap: "-1" becomes 4294967295.
  const bool numeric = given != kNoSeed || TEXTTOINTDEF(mode, 0) == kNoSeed;
  const uint32_t seed = numeric ? static_cast<uint32_t>(given) : scramble_default_seed();
  r = scramble_text(r, seed);
}

void fn_seal(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  // Not const, because the buffer is overwritten in place once the text has been sealed.
  std::string password = GETARG(lv);
  r = ZRNSEAL(password, text);
  secure_wipe(password.data(), password.size());
  OK = true;
}

void fn_open(Level& lv, std::string& r) {
  const std::string sealed = trim_text(GETARG(lv));
  std::string password = GETARG(lv);
  OK = ZRNOPEN(password, sealed, r);
  // A failed opening must not hand back anything left in r, so the result is emptied and OK alone
  // tells the script what happened.
  if (!OK) r.clear();
  secure_wipe(password.data(), password.size());
}

// Changes the password of a sealed text, or turns a text encrypted by the AES mode into a sealed
// one. The data is opened with the old password and sealed again with the new one; if opening
// fails, r is not assigned and OK is false.
void fn_reseal(Level& lv, std::string& r) {
  const std::string data = trim_text(GETARG(lv));
  std::string old_password = GETARG(lv);
  std::string new_password = GETARG(lv);
  // An empty new password means keep the old one, which is how AES data can be moved to the sealed
  // form without changing its password.
  if (new_password.empty()) new_password = old_password;
  std::string plain;
  bool opened = false;
  if (ZRNISSEALED(data)) {
    opened = ZRNOPEN(old_password, data, plain);
  } else {
    plain = ZRNSTRONGCRYPT("AES", false, old_password, data);
    // The AES path has no success flag, so an empty plain text counts as failure here. On the
    // sealed path ZRNOPEN decides, and an empty text can be resealed.
    opened = !plain.empty();
  }
  OK = opened;
  if (opened) r = ZRNSEAL(new_password, plain);
  // The wipes come after the sealing, which still needs the plain text and the new password, and
  // they run for failed openings too.
  secure_wipe(plain.data(), plain.size());
  secure_wipe(old_password.data(), old_password.size());
  secure_wipe(new_password.data(), new_password.size());
}

// Exactly 2 * N hex digits (either case) into N bytes; false for any other text.
template <size_t N>
bool hex_bytes(std::string_view text, std::array<uint8_t, N>& out) {
  // This length test is what keeps both indexes below in range. With N = 32 only a text of 64
  // characters goes on.
  if (text.size() != 2 * N) return false;
  for (size_t i = 0; i < N; ++i) {
    const int hi = hex_digit(text[2 * i]);
    const int lo = hex_digit(text[2 * i + 1]);
    // hex_digit gives a negative value for a character that is no digit. The array may be partly
    // filled by then, so callers must not use it after false. A valid pair such as "a7" becomes 10
    // * 16 + 7 = 167.
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi * 16 + lo);
  }
  return true;
}

std::string hex_of(const uint8_t* bytes, size_t size) {
  return ZRNHEXENC(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

void fn_sign(Level& lv, std::string& r) {
  const std::string message = GETARG(lv);
  std::string seed_text = trim_text(GETARG(lv));
  // Read before the seed is judged, so all three arguments have left the line even when the seed
  // is bad.
  const std::string option = upper_ascii(trim_text(GETARG(lv)));
  TEdSeed seed{};
  const bool good = hex_bytes(seed_text, seed);
  // The text form is wiped as soon as it is decoded and ahead of the early return, so a malformed
  // seed is wiped as well.
  secure_wipe(seed_text.data(), seed_text.size());
  if (!good) return;
  TEdPublic public_key{};
  TEdSecret secret_key{};
  ED25519KEYPAIRFROMSEED(seed, public_key, secret_key);
  // PUB returns the public key that belongs to the seed, and the message is then ignored. Any
  // other option, or none, signs the message.
  if (option == "PUB") {
    r = hex_of(public_key.data(), public_key.size());
  } else {
    const TEdSig sig = ED25519SIGNDETACHED(message, secret_key);
    r = hex_of(sig.data(), sig.size());
  }
  secure_wipe(seed.data(), seed.size());
  secure_wipe(secret_key.data(), secret_key.size());
}

void fn_verify(Level& lv, std::string& r) {
  const std::string message = GETARG(lv);
  const std::string sig_text = trim_text(GETARG(lv));
  const std::string key_text = trim_text(GETARG(lv));
  TEdSig sig{};
  TEdPublic key{};
  if (!hex_bytes(sig_text, sig) || !hex_bytes(key_text, key)) return;
  // r becomes "1" only for a signature that verifies. A malformed signature or key and a mismatch
  // both leave r as it was, so a script cannot tell them apart.
  if (ED25519VERIFYDETACHED(message, sig, key)) r.assign(1, '1');
}

// Reads every remaining argument of the call, so that none of them stays in the line.
void skip_arguments(Level& lv) {
  const std::string& t = lv.text;
  // GETARG moves lv.pos, so the position and the error number are looked at afresh on each round.
  // The size test stands before the index to keep the read inside the line.
  while (ERRNO == 0 && lv.pos < t.size() && t[lv.pos] != ')') {
    GETARG(lv);
    // A "," that ends the line is never stepped over: nothing is left to read then.
    if (lv.pos + 1 >= t.size() || t[lv.pos] != ',') break;
  }
}

void fn_uuid(Level& lv, std::string& r) {
  TGUID g;
  MACUUID4(g);
  static constexpr char kDigits[] = "0123456789abcdef";
  auto put = [&r](uint64_t v, int digits) {
    // Writes the highest digit first and pads to the given width: 0x2F with two digits takes
    // shifts 4 and 0 and appends "2f".
    for (int i = digits - 1; i >= 0; --i) r += kDigits[(v >> (4 * i)) & 15];
  };
  put(g.D1, 8);
  r += '-';
  put(g.D2, 4);
  r += '-';
  put(g.D3, 4);
  r += '-';
  // The fourth group joins two bytes, the first one high: A1 and 2B become 0xA12B and print as
  // "a12b". The remaining six bytes form the last group of twelve digits.
  put(static_cast<uint64_t>(g.D4[0]) << 8 | g.D4[1], 4);
  r += '-';
  for (int i = 2; i < 8; ++i) put(g.D4[i], 2);
  skip_arguments(lv);
}

constexpr FunctionEntry kFunctions[] = {
    {74, fn_encrypt}, {182, fn_uuid}, {190, fn_verify}, {191, fn_sign},
    {194, fn_seal},   {195, fn_open}, {196, fn_reseal},
};

}  // namespace

const HandlerGroup& security_group() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const HandlerGroup g{"security", {}, kFunctions};
  return g;
}

}  // namespace zrn
