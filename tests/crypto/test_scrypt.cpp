/*
 * Checks the scrypt derivation from its parts up to the whole: published vectors fix the bytes of
 * the Salsa core, PBKDF2 and the full function, then random inputs are compared with OpenSSL. The
 * remaining tests cover refusal, where an empty string is the only failure signal SCRYPTKDF gives.
 * The allocation case runs in a child process because it lowers that process's own memory limit.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "crypto/encoding.h"
#include "crypto/scrypt.h"

// Under AddressSanitizer a failed allocation aborts by default; the allocation-failure test needs
// the null answer the plain allocator gives.
#if defined(__SANITIZE_ADDRESS__)
#define ZRN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC predefines __SANITIZE_ADDRESS__, while Clang answers through __has_feature. That call needs
// its own nested #if, since a preprocessor without __has_feature could not parse it.
#define ZRN_ASAN 1
#endif
#endif
#ifdef ZRN_ASAN
// The sanitizer runtime looks this hook up by its exact name at start-up, so it needs C linkage
// and must stay outside the namespaces.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1"; }
#endif

namespace zrn {
namespace {

std::string openssl_scrypt(const std::string& pw, const std::string& salt, std::uint64_t N, std::uint64_t r,
                           std::uint64_t p, std::size_t len) {
  std::string out(len, '\0');
  // The 0 before the output pointer is maxmem and selects OpenSSL's default limit of 32 MiB, so
  // larger N * r in a caller would fail here. A failure is reported but not fatal: the zero-filled
  // string still goes back.
  EXPECT_EQ(EVP_PBE_scrypt(pw.data(), pw.size(), reinterpret_cast<const unsigned char*>(salt.data()), salt.size(),
                           N, r, p, 0, reinterpret_cast<unsigned char*>(out.data()), len),
            1);
  return out;
}

// RFC 7914 section 8: the Salsa20/8 core.
TEST(Scrypt, Salsa208Vector) {
  const std::string in = ZRNHEXDEC(
      "7e879a214f3ec9867ca940e641718f26baee555b8c61c1b50df846116dcd3b1d"
      "ee24f319df9b3d8514121e4b5ac5aa3276021d2909c74829edebc68db8b8c25e");
  std::uint32_t w[16];
  for (int i = 0; i < 16; ++i) {
    const auto* p = reinterpret_cast<const unsigned char*>(in.data()) + 4 * i;
    // Words are little-endian: the first bytes 7e 87 9a 21 become 0x219a877e. The top byte is
    // widened to unsigned first, as shifting a promoted int of 0x80 or more by 24 would reach the
    // sign bit.
    w[i] = p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }
  SALSA208(w);
  std::string out;
  // Writes each word back low byte first, the reverse of the loading loop, so the hex compares
  // directly with the published byte order.
  for (auto v : w)
    for (int k = 0; k < 4; ++k) out += static_cast<char>(v >> (8 * k));
  EXPECT_EQ(ZRNHEXENC(out),
            "a41f859c6608cc993b81cacb020cef05044b2181a2fd337dfd7b1c6396682f29"
            "b4393168e3c9e6bcfe6bc5b7a06d96bae424cc102c91745c24ad673dc7618f81");
}

// RFC 7914 sections 11 and 12 (the N = 2^20 case only with ZRN_SLOW_TESTS set).
TEST(Scrypt, PublishedVectors) {
  EXPECT_EQ(ZRNHEXENC(SCRYPTPBKDF2("passwd", "salt", 64)),
            "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
            "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
  struct Row {
    const char* label;
    const char* pw;
    const char* salt;
    int N, r, p;
    const char* hex;
  } rows[] = {
      {"rfc.empty", "", "", 16, 1, 1,
       "77d6576238657b203b19ca42c18a0497f16b4844e3074ae8dfdffa3fede21442"
       "fcd0069ded0948f8326a753a0fc81f17e8d3e0fb2e0d3628cf35e20c38d18906"},
      {"rfc.nacl", "password", "NaCl", 1024, 8, 16,
       "fdbabe1c9d3472007856e7190d01e9fe7c6ad7cbc8237830e77376634b373162"
       "2eaf30d92e22a3886ff109279d9830dac727afb94a83ee6d8360cbdfa2cc0640"},
      {"rfc.sodium", "pleaseletmein", "SodiumChloride", 16384, 8, 1,
       "7023bdcb3afd7348461c06cd81fd38ebfda8fbba904f8e3ea9b543f6545da1f2"
       "d5432955613f0fcf62d49705242a9af9e61e85dc0d651e40dfcf017b45575887"},
      {"rfc.big", "pleaseletmein", "SodiumChloride", 1048576, 8, 1,
       "2101cb9b6a511aaeaddbbe09cf70f881ec568d574a2ffd4dabe5ee9820adaa47"
       "8e56fd8f4ba5d09ffa1c6d927c40f4c337304049e8a952fbcbf45c6fa77a41a4"},
  };
  for (const auto& row : rows) {
    // Scrypt needs about 128 * N * r bytes: 16 MiB for N = 16384 and r = 8, but 1 GiB for the last
    // row.
    if (row.N > 65536 && !std::getenv("ZRN_SLOW_TESTS")) continue;
    EXPECT_EQ(ZRNHEXENC(SCRYPTKDF(row.pw, row.salt, row.N, row.r, row.p, 64)), row.hex) << row.label;
  }
}

// Agreement with OpenSSL on random passwords, salts, parameters and output lengths.
TEST(Scrypt, MatchesOpenSsl) {
  // The fixed seed makes every run test the same twelve cases, so a failure can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    // Lengths start at 0, covering empty input. Passwords reach 79 bytes, beyond the 64-byte
    // HMAC-SHA256 block, where the key is hashed before use.
    std::string pw(rng() % 80, '\0'), salt(rng() % 40, '\0');
    for (auto& c : pw) c = static_cast<char>(rng());
    for (auto& c : salt) c = static_cast<char>(rng());
    // Shifting 2 by 0 to 8 keeps N a power of two from 2 to 512, as scrypt requires. At most 128 *
    // 512 * 4 bytes, 256 KiB, of working memory is needed.
    const int N = 2 << (rng() % 9), r = 1 + rng() % 4, p = 1 + rng() % 3;
    const std::size_t len = 1 + rng() % 100;
    EXPECT_EQ(SCRYPTKDF(pw, salt, N, r, p, static_cast<int>(len)), openssl_scrypt(pw, salt, N, r, p, len))
        << N << " " << r << " " << p;
  }
}

// Bad parameters give an empty result before any memory is taken, including working memory above
// 1 GiB and a B of 2^32 bytes or more.
TEST(Scrypt, RefusesBadParameters) {
  // The large rows follow from 128 * N * r: 2^20 * 16 gives 2 GiB and 2^30 * 8 gives 1 TiB. The
  // last row needs only 16 MiB by that formula, but its B of 128 * r * p is 2^7 * 2^16 * 2^9 =
  // 2^32, which would wrap to 0 in 32 bits.
  struct Row {
    const char* label;
    int N, r, p, len;
  } rows[] = {
      {"param.n1", 1, 1, 1, 32},          {"param.n3", 3, 1, 1, 32},
      {"param.n0", 0, 1, 1, 32},          {"param.n_negative", -16, 1, 1, 32},
      {"param.r0", 16, 0, 1, 32},         {"param.p0", 16, 1, 0, 32},
      {"param.len0", 16, 1, 1, 0},        {"param.memory_2GiB", 1 << 20, 16, 1, 32},
      {"param.memory_huge_n", 1 << 30, 8, 1, 32}, {"param.b_2pow32", 2, 1 << 16, 1 << 9, 32},
  };
  for (const auto& row : rows) EXPECT_EQ(SCRYPTKDF("pw", "salt", row.N, row.r, row.p, row.len), "") << row.label;
}

// Memory that cannot be had (here: an address-space limit far below the 1 GiB asked for) gives
// the empty result; the process goes on.
[[noreturn]] void derive_under_address_limit() {
  std::size_t pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  // The first statm field is the current address-space size in pages. Adding 256 MiB to it leaves
  // room for ordinary work, whatever the test binary already maps.
  const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (256u << 20);
  const rlimit rl{limit, limit};
  ::setrlimit(RLIMIT_AS, &rl);
  // These parameters ask for exactly 1 GiB, which is not above the parameter limit, so the refusal
  // has to come from the allocation itself.
  const std::string out = SCRYPTKDF("pw", "salt", 1 << 20, 8, 1, 64);
  std::_Exit(out.empty() ? 0 : 1);
}

TEST(ScryptDeathTest, AllocationFailureIsAnEmptyResult) {
  // EXPECT_EXIT runs the function in a child, so the lowered limit never reaches the other tests.
  // Exit code 0 means the result was empty; a crash or abort fails the test.
  EXPECT_EXIT(derive_under_address_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace zrn
