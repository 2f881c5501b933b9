#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "commands/zip/zip_archive.h"
#include "commands/zip/zip_format.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_writer.h"
#include "tests/zip/zip_fixture.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

std::string random_bytes(size_t n) {
  std::mt19937 gen(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

class ZipWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GZIPERROR.clear();
    test::write_file(dir / "src/text.txt", std::string(50000, 'x') + "tail");
    test::write_file(dir / "src/noise.bin", random_bytes(40000));
    test::write_file(dir / "src/empty.txt", "");
    test::write_file(dir / "src/caf\xc3\xa9.txt", "accent");
  }
  TZipHandle slot(const std::string& archive, const std::string& password) {
    TZipHandle h;
    h.in_use = true;
    h.archive = archive;
    h.password = password;
    for (const char* f : {"text.txt", "noise.bin", "empty.txt", "caf\xc3\xa9.txt"})
      zip_add_file(h, dir / (std::string("src/") + f));
    return h;
  }
  TempDir dir;
};

// The AES layout: compressed when smaller, stored otherwise, empty files as a bare payload,
// fixed date and CRC 0, UTF-8 flag on non-ASCII names; read back with the right password only.
TEST_F(ZipWriterTest, AesArchiveLayoutAndRoundTrip) {
  const std::string zip = dir / "a.zip";
  ASSERT_TRUE(ZIPWRITEAES(slot(zip, "secret"))) << GZIPERROR;
  const std::string bytes = test::read_file(zip);
  ZipDirectory d = zip_read_directory(bytes);
  ASSERT_TRUE(d.ok);
  ASSERT_EQ(d.entries.size(), 4u);
  struct Row {
    const char* name;
    uint16_t method;
    uint32_t size;
    uint16_t flags;
  } rows[] = {{"text.txt", 8, 50004, 1}, {"noise.bin", 0, 40000, 1},
              {"empty.txt", 0, 0, 1}, {"caf\xc3\xa9.txt", 8, 6, 0x801}};
  for (size_t i = 0; i < 4; ++i) {
    const ZipCentralEntry& e = d.entries[i];
    EXPECT_EQ(e.name, rows[i].name);
    EXPECT_EQ(e.method, 99);
    EXPECT_EQ(e.crc, 0u);
    EXPECT_EQ(e.flags, rows[i].flags) << e.name;
    EXPECT_EQ(e.uncompressed_size, rows[i].size);
    const ZipAesInfo aes = ZIPAESEXTRA(e.extra);
    EXPECT_TRUE(aes.aes);
    EXPECT_EQ(aes.strength, 3);
    EXPECT_EQ(aes.vendor_version, 2);
    // "caf\xc3\xa9.txt" is too short to shrink: stored
    if (i == 3) EXPECT_EQ(aes.method, 0);
    else EXPECT_EQ(aes.method, rows[i].method) << e.name;
    EXPECT_EQ(ZIPWORDAT(bytes, e.local_pos + 12), 33) << "date 1980-01-01";
  }
  EXPECT_EQ(d.entries[2].compressed_size, 28u);
  const std::string out = dir / "out";
  ASSERT_TRUE(zip_extract(zip, out, "secret")) << GZIPERROR;
  for (const char* f : {"text.txt", "noise.bin", "empty.txt", "caf\xc3\xa9.txt"})
    EXPECT_EQ(test::read_file(out + "/" + f), test::read_file(dir / (std::string("src/") + f))) << f;
  EXPECT_FALSE(zip_extract(zip, dir / "out2", "other"));
  EXPECT_EQ(GZIPERROR, "Mot de passe ou MAC invalide");
  // Another key strength than 256 bits has its own text, even with the right password.
  std::string weak = bytes;
  const std::string block("\x01\x99\x07\x00", 4);
  for (size_t at = weak.find(block); at != std::string::npos; at = weak.find(block, at + 1)) weak[at + 8] = 1;
  test::write_file(dir / "weak.zip", weak);
  EXPECT_FALSE(zip_extract(dir / "weak.zip", dir / "out3", "secret"));
  EXPECT_EQ(GZIPERROR, "unsupported AES strength : text.txt");
}

// An empty slot writes the 22-byte end record alone; a missing source writes nothing.
TEST_F(ZipWriterTest, AesEmptySlotAndMissingSource) {
  TZipHandle h;
  h.archive = dir / "empty.zip";
  h.password = "p";
  ASSERT_TRUE(ZIPWRITEAES(h));
  EXPECT_EQ(fs::file_size(h.archive), 22u);
  h.archive = dir / "missing.zip";
  zip_add_file(h, dir / "src/text.txt");
  zip_add_file(h, dir / "nope.txt");
  EXPECT_FALSE(ZIPWRITEAES(h));
  EXPECT_EQ(GZIPERROR, "Fichier introuvable: " + (dir / "nope.txt"));
  EXPECT_FALSE(fs::exists(h.archive));
}

// Neither writer goes past the 65,535 entries of the 32-bit format.
TEST_F(ZipWriterTest, EntryLimit) {
  TZipHandle h;
  h.archive = dir / "many.zip";
  h.entries.assign(65536, {dir / "src/empty.txt", "e"});
  bool missing = false;
  EXPECT_FALSE(zip_write_plain(h, missing));
  EXPECT_EQ(GZIPERROR, "Trop d'entrees pour une archive ZIP (65535 au plus)");
  h.password = "p";
  EXPECT_FALSE(ZIPWRITEAES(h));
  EXPECT_FALSE(fs::exists(h.archive));
}

// Plain CLOSE leaves out a missing source and says so, writing the rest; names with accents
// carry the UTF-8 flag.
TEST_F(ZipWriterTest, PlainCloseWithMissingSource) {
  TZipHandle h = slot(dir / "p.zip", "");
  zip_add_file(h, dir / "gone.txt");
  ZipCloseResult r = zip_close_slot(h);
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error14);
  EXPECT_EQ(GZIPERROR, "Fichier introuvable: " + (dir / "gone.txt"));
  EXPECT_FALSE(h.in_use);
  EXPECT_TRUE(h.entries.empty());
  const std::string bytes = test::read_file(dir / "p.zip");
  ZipDirectory d = zip_read_directory(bytes);
  ASSERT_EQ(d.entries.size(), 4u);
  EXPECT_EQ(d.entries[3].flags & 0x800, 0x800);
  EXPECT_EQ(d.entries[0].host, 3);
  ASSERT_TRUE(zip_extract(dir / "p.zip", dir / "pout", ""));
  EXPECT_EQ(test::read_file(dir / "pout/noise.bin"), test::read_file(dir / "src/noise.bin"));
}

// What we write with AES, other unzippers test and extract byte for byte.
TEST_F(ZipWriterTest, OtherToolsReadOurAesArchives) {
  const std::string zip = dir / "x.zip";
  ASSERT_TRUE(ZIPWRITEAES(slot(zip, "pw"))) << GZIPERROR;
  const auto same = [&](const std::string& out) {
    for (const char* f : {"text.txt", "noise.bin", "empty.txt", "caf\xc3\xa9.txt"})
      EXPECT_EQ(test::read_file(out + "/" + f), test::read_file(dir / (std::string("src/") + f)))
          << out << " " << f;
  };
  if (test::run("command -v 7z") == 0) {
    EXPECT_EQ(test::run("7z t -ppw " + zip), 0);
    EXPECT_NE(test::run("7z t -pbad " + zip), 0);
    ASSERT_EQ(test::run("7z x -ppw -o" + (dir / "o7") + " " + zip), 0);
    same(dir / "o7");
  }
  if (test::run("command -v bsdtar") == 0) {
    fs::create_directories(dir / "ob");
    ASSERT_EQ(test::run("cd " + (dir / "ob") + " && bsdtar --passphrase pw -xf " + zip), 0);
    same(dir / "ob");
  }
}

// A self-extracting program is the stub then the archive; it may replace one of its inputs,
// and it is listed and extracted through the own reader.
TEST_F(ZipWriterTest, SelfExtractingProgram) {
  const std::string zip = dir / "a.zip";
  ASSERT_TRUE(ZIPWRITEAES(slot(zip, "pw")));
  const std::string stub = dir / "stub";
  test::write_file(stub, std::string(4096, '\x7f'));
  ::chmod(stub.c_str(), 0755);
  const std::string zip_bytes = test::read_file(zip);
  ASSERT_TRUE(ZIPMAKESFX(zip, stub, stub)) << GZIPERROR;  // output is an input
  EXPECT_EQ(test::read_file(stub), std::string(4096, '\x7f') + zip_bytes);
  EXPECT_EQ(fs::status(stub).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  std::vector<std::string> names;
  ASSERT_TRUE(zip_archive_names(stub, names));
  EXPECT_EQ(names.size(), 4u);
  ASSERT_TRUE(zip_extract(stub, dir / "o", "pw")) << GZIPERROR;
  EXPECT_EQ(test::read_file(dir / "o/noise.bin"), test::read_file(dir / "src/noise.bin"));
  EXPECT_FALSE(ZIPMAKESFX(zip, dir / "nostub", dir / "o.run"));
  EXPECT_EQ(GZIPERROR, "Stub introuvable: " + (dir / "nostub"));
  EXPECT_FALSE(ZIPMAKESFX(dir / "noarc", stub, dir / "o.run"));
  EXPECT_EQ(GZIPERROR, "Archive introuvable: " + (dir / "noarc"));
}

// ADD DIR names entries after the folder's own name, recurses only with R, and does not walk
// a linked folder that points back up.
TEST_F(ZipWriterTest, AddDirRecursesWithoutLoops) {
  test::write_file(dir / "photos/a.jpg", "a");
  test::write_file(dir / "photos/2024/b.jpg", "b");
  fs::create_directory_symlink(dir / "photos", dir / "photos/2024/loop");
  TZipHandle flat, deep;
  ZIPADDDIR(flat, dir / "photos", false);
  ZIPADDDIR(deep, dir / "photos", true);
  ASSERT_EQ(flat.entries.size(), 1u);
  EXPECT_EQ(flat.entries[0].name, "photos/a.jpg");
  EXPECT_EQ(flat.entries[0].source, dir / "photos/a.jpg");
  std::vector<std::string> names;
  for (const TZipEntry& e : deep.entries) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"photos/2024/b.jpg", "photos/a.jpg"}));
}

}  // namespace
}  // namespace zrn
