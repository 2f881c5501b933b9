// ES256 signing over the platform's P-256 signer. Every copy of the private key (decoded PEM,
// the key bytes, the signer's scalar, GMP's number, the signer's stack scratch) is wiped before
// it is released.
#include "crypto/es256.h"

#include <algorithm>
#include <cstdint>

#include "crypto/encoding.h"
#include "crypto/nettle_calls.h"
#include "crypto/rfc6979.h"
#include "crypto/secure.h"
#include "crypto/sha2.h"

namespace zrn {
namespace {

// Parses a private key out of PEM text and signs a message digest with it. PEMPRIVATEKEY cleans
// and decodes the text, then walks the DER through DERREADTLV down to a 32-byte scalar between 1
// and n - 1. ZRNES256SIGN hashes the message, reduces the digest modulo n and calls sign_with,
// where the same reduced digest seeds the nonce state and is signed. A refusal at either stage
// comes back as an empty string.
constexpr std::uint8_t kOrder[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF,
                                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBC, 0xE6, 0xFA, 0xAD, 0xA7, 0x17,
                                     0x9E, 0x84, 0xF3, 0xB9, 0xCA, 0xC2, 0xFC, 0x63, 0x25, 0x51};
constexpr std::string_view kIdEcPublicKey("\x2A\x86\x48\xCE\x3D\x02\x01", 7);
constexpr std::string_view kPrime256v1("\x2A\x86\x48\xCE\x3D\x03\x01\x07", 8);

// v - n over 32 big-endian bytes; returns the final borrow (1 when v < n).
unsigned subtract_order(std::string_view v, std::uint8_t out[32]) {
  unsigned borrow = 0;
  for (int i = 31; i >= 0; --i) {
    // The subtraction wraps as unsigned, so bit 8 of d tells whether the byte went negative: 0x10
    // - 0x51 gives 0xFFFFFFBF, which stores 0xBF and borrows 1 from the next higher byte.
    unsigned d = static_cast<unsigned>(static_cast<std::uint8_t>(v[i])) - kOrder[i] - borrow;
    out[i] = static_cast<std::uint8_t>(d);
    borrow = (d >> 8) & 1;
  }
  return borrow;
}

struct Wiped {
  std::string s;
  ~Wiped() { secure_wipe(s); }
};

// Compacts in place: w never overtakes r, so no unread character is overwritten. A backslash at
// the very end, or before another letter, is kept.
void replace_escapes(std::string& s) {
  std::size_t w = 0;
  for (std::size_t r = 0; r < s.size(); ++r) {
    if (s[r] == '\\' && r + 1 < s.size() && (s[r + 1] == 'r' || s[r + 1] == 'n')) {
      s[w++] = s[r + 1] == 'r' ? '\r' : '\n';
      ++r;
    } else {
      s[w++] = s[r];
    }
  }
  s.resize(w);
}

bool remove_markers(std::string& s) {
  for (;;) {
    const std::size_t open = s.find("-----");
    if (open == std::string::npos) return true;
    const std::size_t close = s.find("-----", open + 5);
    if (close == std::string::npos) return false;
    s.erase(open, close + 5 - open);
  }
}

void remove_blanks(std::string& s) {
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }),
          s.end());
}

bool read_pkcs8(std::string_view outer, std::string& key) {
  std::size_t pos = 1;
  unsigned char tag;
  std::string_view value;
  if (!DERREADTLV(outer, pos, tag, value)) return false;  // version INTEGER, already checked
  if (!DERREADTLV(outer, pos, tag, value) || tag != 0x30) return false;
  std::size_t apos = 1;
  std::string_view oid;
  if (!DERREADTLV(value, apos, tag, oid) || tag != 0x06 || oid != kIdEcPublicKey) return false;
  if (!DERREADTLV(value, apos, tag, oid) || tag != 0x06 || oid != kPrime256v1) return false;
  if (!DERREADTLV(outer, pos, tag, value) || tag != 0x04) return false;
  return SEC1PRIVATEKEY(value, true, key);
}

// The signer asks for nonce bytes through its random callback; they come from RFC 6979.
void nonce_callback(void* ctx, std::size_t length, std::uint8_t* dst) {
  auto* state = static_cast<Rfc6979State*>(ctx);
  while (length > 0) {
    std::uint64_t words[4];
    RFC6979NEXTK(*state, words);
    std::uint8_t bytes[32];
    // words[0] is the least significant word and lands in bytes 24 to 31, which makes the 32 bytes
    // big-endian.
    for (int w = 0; w < 4; ++w)
      for (int i = 0; i < 8; ++i) bytes[8 * (3 - w) + i] = static_cast<std::uint8_t>(words[w] >> (56 - 8 * i));
    const std::size_t n = length < 32 ? length : 32;
    std::copy(bytes, bytes + n, dst);
    secure_wipe(bytes, sizeof bytes);
    secure_wipe(words, sizeof words);
    dst += n;
    length -= n;
  }
}

// The signer keeps nonce and scratch on the stack; overwrite that region once it has returned.
[[gnu::noinline]] void burn_stack() {
  // volatile keeps the writes to a never-read array from being optimised away, and a frame of its
  // own places the array over stack the signer has left.
  volatile std::uint8_t area[16384];
  for (auto& b : area) b = 0;
}

class Scalar {
 public:
  explicit Scalar(const ecc_curve* curve) : m_calls(nettle_calls()), m_curve(curve) {
    m_calls.nettle_ecc_scalar_init(&m_s, curve);
  }
  ~Scalar() {
    // The limbs must be wiped before the clear call frees them; for P-256 on a 64-bit platform
    // that is 4 limbs of 8 bytes.
    const auto limbs = static_cast<std::size_t>(m_calls.nettle_ecc_size(m_curve));
    secure_wipe(m_s.p, limbs * sizeof(mp_limb_t));
    m_calls.nettle_ecc_scalar_clear(&m_s);
  }
  bool set(std::string_view key) {
    mpz_t z;
    // Room for 512 bits up front means the 256-bit import needs no reallocation, which would leave
    // key limbs behind in freed memory.
    m_calls.gmpz_init2(z, 512);
    m_calls.nettle_mpz_set_str_256_u(z, key.size(),
                                     reinterpret_cast<const std::uint8_t*>(key.data()));
    const bool ok = m_calls.nettle_ecc_scalar_set(&m_s, z) != 0;
    // Eight 64-bit limbs are the whole 512-bit allocation; finishing with size 0 leaves z a valid
    // zero for the clear call.
    mp_limb_t* limbs = m_calls.gmpz_limbs_modify(z, 8);
    secure_wipe(limbs, 8 * sizeof(mp_limb_t));
    m_calls.gmpz_limbs_finish(z, 0);
    m_calls.gmpz_clear(z);
    return ok;
  }
  const ecc_scalar* get() const { return &m_s; }

 private:
  const NettleCalls& m_calls;
  const ecc_curve* m_curve;
  ecc_scalar m_s;
};

std::string sign_with(std::string_view key, std::string_view e) {
  const NettleCalls& calls = nettle_calls();
  const ecc_curve* curve = calls.nettle_get_secp_256r1();
  std::string out;
  {
    // The inner scope destroys the scalar before burn_stack runs, so stack used by that cleanup is
    // overwritten too.
    Scalar scalar(curve);
    if (!scalar.set(key)) return {};
    Rfc6979State nonce(key, e);
    dsa_signature sig;
    calls.nettle_dsa_signature_init(&sig);
    calls.nettle_ecdsa_sign(scalar.get(), &nonce, nonce_callback, e.size(),
                            reinterpret_cast<const std::uint8_t*>(e.data()), &sig);
    out.assign(64, '\0');
    calls.nettle_mpz_get_str_256(32, reinterpret_cast<std::uint8_t*>(out.data()), sig.r);
    calls.nettle_mpz_get_str_256(32, reinterpret_cast<std::uint8_t*>(out.data()) + 32, sig.s);
    calls.nettle_dsa_signature_clear(&sig);
  }
  burn_stack();
  return out;
}

}  // namespace

bool DERREADTLV(std::string_view der, std::size_t& pos, unsigned char& tag, std::string_view& value) {
  // A tag and a length byte must remain. After the last element pos is size + 1, so reading on
  // fails here.
  if (pos < 1 || pos + 1 > der.size()) return false;
  std::size_t i = pos - 1;
  tag = static_cast<unsigned char>(der[i++]);
  std::size_t len = static_cast<unsigned char>(der[i++]);
  // Long form: the low 7 bits count the length bytes, so 82 01 0A means two of them and 1 * 256 +
  // 10 = 266. The indefinite form 0x80 and counts above two are refused.
  if (len >= 0x80) {
    const std::size_t count = len & 0x7F;
    if (count < 1 || count > 2 || der.size() - i < count) return false;
    len = 0;
    for (std::size_t k = 0; k < count; ++k) len = len << 8 | static_cast<unsigned char>(der[i++]);
  }
  if (der.size() - i < len) return false;
  value = der.substr(i, len);
  pos = i + len + 1;
  return true;
}

bool SEC1PRIVATEKEY(std::string_view der, bool known_curve, std::string& key) {
  key.clear();
  std::size_t pos = 1;
  unsigned char tag;
  std::string_view seq, value;
  if (!DERREADTLV(der, pos, tag, seq) || tag != 0x30) return false;
  std::size_t p = 1;
  if (!DERREADTLV(seq, p, tag, value) || tag != 0x02 || value != std::string_view("\x01", 1)) return false;
  std::string_view secret;
  if (!DERREADTLV(seq, p, tag, secret) || tag != 0x04 || secret.empty() || secret.size() > 32) return false;
  // Peeks at the next tag without moving p. A curve element that is present must name P-256, even
  // when known_curve is true.
  if (p <= seq.size() && static_cast<unsigned char>(seq[p - 1]) == 0xA0) {
    std::string_view params, oid;
    if (!DERREADTLV(seq, p, tag, params)) return false;
    std::size_t q = 1;
    if (!DERREADTLV(params, q, tag, oid) || tag != 0x06 || oid != kPrime256v1) return false;
  } else if (!known_curve) {
    return false;
  }
  key.assign(32 - secret.size(), '\0');
  key.append(secret);
  return true;
}

bool BELOWORDER(std::string_view v) {
  if (v.size() != 32) return false;
  std::uint8_t scratch[32];
  const bool below = subtract_order(v, scratch) == 1;
  secure_wipe(scratch, sizeof scratch);
  return below;
}

std::string REDUCEMODN(std::string_view v) {
  if (v.size() != 32) return std::string(v);
  std::uint8_t diff[32];
  // One subtraction is enough, as n exceeds 2^255 and so v < 2n. The mask picks v or the
  // difference without a branch on the value.
  const std::uint8_t keep = static_cast<std::uint8_t>(0 - subtract_order(v, diff));  // 0xFF when v < n
  std::string out(32, '\0');
  for (int i = 0; i < 32; ++i)
    out[i] = static_cast<char>((static_cast<std::uint8_t>(v[i]) & keep) | (diff[i] & ~keep));
  secure_wipe(diff, sizeof diff);
  return out;
}

bool PEMPRIVATEKEY(std::string_view pem, std::string& key) {
  secure_wipe(key);
  Wiped text{std::string(pem)};
  replace_escapes(text.s);
  // Must come before the markers are removed, since the word can stand inside them.
  if (text.s.find("ENCRYPTED") != std::string::npos) return false;
  if (!remove_markers(text.s)) return false;
  remove_blanks(text.s);
  if (text.s.empty() || !ZRNB64VALID(text.s)) return false;
  Wiped der{base64_decode(text.s)};
  std::size_t pos = 1;
  unsigned char tag;
  std::string_view seq, version;
  if (!DERREADTLV(der.s, pos, tag, seq) || tag != 0x30) return false;
  std::size_t p = 1;
  if (!DERREADTLV(seq, p, tag, version) || tag != 0x02) return false;
  bool ok;
  // Both forms open with a SEQUENCE and an INTEGER. Version 0 followed by a SEQUENCE is PKCS#8;
  // SEC1 carries version 1 and then an OCTET STRING, and its reader starts again at the outer
  // element.
  if (version == std::string_view("\x00", 1) && p <= seq.size() && static_cast<unsigned char>(seq[p - 1]) == 0x30)
    ok = read_pkcs8(seq, key);
  else
    ok = SEC1PRIVATEKEY(der.s, false, key);
  if (!ok) {
    secure_wipe(key);
    return false;
  }
  // Zero is below n, so BELOWORDER would accept it; ORing all bytes finds it without stopping
  // early.
  unsigned char any = 0;
  for (char c : key) any |= static_cast<unsigned char>(c);
  if (any == 0 || !BELOWORDER(key)) {
    secure_wipe(key);
    return false;
  }
  return true;
}

std::string ZRNES256SIGN(std::string_view message, std::string_view pem) {
  Wiped key;
  if (!PEMPRIVATEKEY(pem, key.s)) return {};
  const std::string e = REDUCEMODN(SHA256RAW(message));
  return sign_with(key.s, e);
}

}  // namespace zrn
