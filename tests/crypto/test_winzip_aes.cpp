/*
 * Checks the AES payload functions alone first, for sizes, round trips and refusal of damage, then
 * against external archivers in both directions. For the latter, the fixture wraps a payload in a
 * hand-built one-entry zip, or cuts the payload out of a zip another tool wrote. Each archiver is
 * used only if its binary exists, so a machine without them still passes.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "crypto/winzip_aes.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

// Payload layout: 16 salt + 2 verifier + cipher text + 10 MAC; 28 bytes is the least.
TEST(WinZipAes, RoundTripAndLayout) {
  // The sizes lie on both sides of the 16-byte AES block. Cipher text is as long as the plain
  // text, without padding, so 17 bytes give a payload of 45.
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 1000u, 300000u}) {
    const std::string plain(n, 'p');
    const std::string payload = ZRNWINZIPAESENC("secret", plain);
    EXPECT_EQ(payload.size(), 28 + n);
    bool ok = false;
    EXPECT_EQ(ZRNWINZIPAESDEC("secret", payload, ok), plain);
    EXPECT_TRUE(ok) << n;
  }
  bool ok = true;
  // One byte below the minimum. The flag starts out true so that the call has to clear it.
  EXPECT_EQ(ZRNWINZIPAESDEC("secret", std::string(27, 'x'), ok), "");
  EXPECT_FALSE(ok);
  // Equal password and text must still give different payloads, which depends on a new salt for
  // each call.
  EXPECT_NE(ZRNWINZIPAESENC("secret", "same"), ZRNWINZIPAESENC("secret", "same"));
}

// A wrong password, or any changed byte of salt, verifier, cipher text or MAC, is refused with
// an empty result.
TEST(WinZipAes, RefusesWrongPasswordAndDamage) {
  const std::string payload = ZRNWINZIPAESENC("secret", "some archived text");
  bool ok = true;
  EXPECT_EQ(ZRNWINZIPAESDEC("Secret", payload, ok), "");
  EXPECT_FALSE(ok);
  // Offset 0 is salt, 16 and 17 are the verifier, 18 and 25 are cipher text. The 18-byte text
  // makes a 46-byte payload, so the last two positions, 36 and 45, are the ends of the MAC.
  for (std::size_t pos : {std::size_t{0}, std::size_t{16}, std::size_t{17}, std::size_t{18}, std::size_t{25}, payload.size() - 10, payload.size() - 1}) {
    std::string bad = payload;
    bad[pos] ^= 0x01;
    ok = true;
    EXPECT_EQ(ZRNWINZIPAESDEC("secret", bad, ok), "") << pos;
    EXPECT_FALSE(ok) << pos;
  }
}

// Interoperation with other archivers: a minimal stored AE-2 entry around the payload.
class WinZipAesInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    m_dir = fs::temp_directory_path() / ("zrn_wzaes_" + std::to_string(::getpid()));
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  static void put16(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
  }
  static void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
  }
  static unsigned get16(const std::string& s, std::size_t p) {
    // Without the casts a byte of 0x80 or more could be sign-extended where char is signed and
    // spoil the upper bits.
    return static_cast<unsigned char>(s[p]) | static_cast<unsigned char>(s[p + 1]) << 8;
  }
  static std::uint32_t get32(const std::string& s, std::size_t p) { return get16(s, p) | get16(s, p + 2) << 16; }

  // Builds local header, payload, central directory and end record in that order. The plain size
  // is passed separately because the payload is 28 bytes longer.
  static std::string zip_with_payload(const std::string& name, const std::string& payload, std::size_t plain_size) {
    std::string extra;
    put16(extra, 0x9901);
    // The length counts what follows it: 2 bytes of version, 2 of vendor letters, 1 of key
    // strength and 2 of the real compression method.
    put16(extra, 7);
    put16(extra, 2);  // AE-2
    extra += "AE";
    extra += '\x03';  // 256-bit
    put16(extra, 0);  // stored
    // Both headers share their middle fields, so one lambda writes them. The central form adds a
    // leading version and trailing fields, the last being the local header offset, 0 because the
    // entry starts the file.
    auto header = [&](bool central) {
      std::string h;
      put32(h, central ? 0x02014b50 : 0x04034b50);
      if (central) put16(h, 51);
      put16(h, 51);
      // Bit 0 marks the entry as encrypted, and method 99 below sends readers to the extra field
      // for the real method.
      put16(h, 1);
      put16(h, 99);
      put16(h, 0);
      // The DOS date 0x21 is 1 January 1980: year 0, month 1 in bits 5 to 8, day 1.
      put16(h, 0x21);
      // AE-2 stores a zero CRC, leaving the MAC to vouch for the content.
      put32(h, 0);
      put32(h, static_cast<std::uint32_t>(payload.size()));
      put32(h, static_cast<std::uint32_t>(plain_size));
      put16(h, static_cast<unsigned>(name.size()));
      put16(h, static_cast<unsigned>(extra.size()));
      if (central) {
        put16(h, 0);
        put16(h, 0);
        put16(h, 0);
        put32(h, 0);
        put32(h, 0);
      }
      return h + name + extra;
    };
    std::string zip = header(false) + payload;
    // Must be taken before the central directory is appended, since the end record points to its
    // start.
    const std::uint32_t cd_offset = static_cast<std::uint32_t>(zip.size());
    const std::string central = header(true);
    zip += central;
    put32(zip, 0x06054b50);
    put32(zip, 0);
    put16(zip, 1);
    put16(zip, 1);
    put32(zip, static_cast<std::uint32_t>(central.size()));
    put32(zip, cd_offset);
    put16(zip, 0);
    return zip;
  }

  // The payload of the first entry of a zip without archive comment.
  static std::string first_payload(const std::string& zip) {
    // The end record is 22 bytes when its comment is empty; a comment would shift this position.
    const std::size_t eocd = zip.size() - 22;
    const std::size_t cd = get32(zip, eocd + 16);
    const std::size_t size = get32(zip, cd + 20);
    const std::size_t local = get32(zip, cd + 42);
    // The local header has 30 fixed bytes, then name and extra field. Their lengths are read from
    // the local header because its extra field may differ from the central one. The size comes
    // from the central directory, as a streamed entry may leave it zero locally.
    return zip.substr(local + 30 + get16(zip, local + 26) + get16(zip, local + 28), size);
  }

  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void write(const fs::path& p, const std::string& data) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // tool is started on it.
    std::ofstream(p, std::ios::binary) << data;
  }
  bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

  fs::path m_dir;
};

// At 5035 bytes the text spans 314 full AES blocks and ends in a partial one of 11 bytes.
const std::string kText = "Interop text for the AE-2 payload.\n" + std::string(5000, 'z');

TEST_F(WinZipAesInterop, OthersReadOurPayload) {
  write(m_dir / "ours.zip", zip_with_payload("file.txt", ZRNWINZIPAESENC("pw 123", kText), kText.size()));
  const std::string cd = "cd '" + m_dir.string() + "' && ";
  if (fs::exists("/usr/bin/7z")) {
    ASSERT_TRUE(run(cd + "7z e -y -o7 -p'pw 123' ours.zip >/dev/null"));
    EXPECT_EQ(read(m_dir / "7" / "file.txt"), kText);
  }
  if (fs::exists("/usr/bin/bsdtar")) {
    // The target directory is made first because -C changes into an existing one; the other tool's
    // -o creates its own.
    ASSERT_TRUE(run(cd + "mkdir b && bsdtar -x -C b --passphrase 'pw 123' -f ours.zip"));
    EXPECT_EQ(read(m_dir / "b" / "file.txt"), kText);
  }
}

TEST_F(WinZipAesInterop, WeReadTheirPayload) {
  write(m_dir / "file.txt", kText);
  const std::string cd = "cd '" + m_dir.string() + "' && ";
  // Both commands store without compression, so that decrypting the payload gives the file text
  // itself and not a deflate stream.
  struct Row {
    const char* label;
    const char* tool;
    const char* command;
  } rows[] = {
      {"interop.7z", "/usr/bin/7z", "7z a -tzip -mem=AES256 -mx=0 -p'pw 123' 7z.zip file.txt >/dev/null"},
      {"interop.bsdtar", "/usr/bin/bsdtar",
       "bsdtar --format zip --options zip:compression=store,zip:encryption=aes256 --passphrase 'pw 123' "
       "-cf bsdtar.zip file.txt"},
  };
  for (const auto& row : rows) {
    if (!fs::exists(row.tool)) continue;
    ASSERT_TRUE(run(cd + row.command)) << row.label;
    // Dropping the 8 characters of "interop." turns "interop.7z" into "7z.zip", so each label must
    // match the archive name in its command.
    const std::string name = std::string(row.label).substr(8) + ".zip";
    bool ok = false;
    EXPECT_EQ(ZRNWINZIPAESDEC("pw 123", first_payload(read(m_dir / name)), ok), kText) << row.label;
    EXPECT_TRUE(ok) << row.label;
  }
}

}  // namespace
}  // namespace zrn
