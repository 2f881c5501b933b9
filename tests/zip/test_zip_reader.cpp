#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "commands/zip/zip_archive.h"
#include "commands/zip/zip_format.h"
#include "commands/zip/zip_reader.h"
#include "commands/zip/zip_state.h"
#include "tests/zip/zip_builder.h"
#include "tests/zip/zip_fixture.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;
using test::build_zip;
using test::RawEntry;
using test::TempDir;

// Names that would leave the destination folder are refused; look-alikes are not.
TEST(ZipUnsafePath, Table) {
  struct Row {
    const char* label;
    const char* name;
    bool unsafe;
  } rows[] = {
      {"parent.middle", "a/../b", true},       {"drive.colon", "C:x", true},
      {"absolute.slash", "/etc/x", true},      {"parent.backslash", "..\\x", true},
      {"parent.blanks", " .. /x", true},       {"dots.inside", "a..b/c", false},
      {"dots.three", "a/.../c", false},        {"empty", "", false},
      {"plain.nested", "docs/a.txt", false},
  };
  for (const Row& r : rows) EXPECT_EQ(ZIPUNSAFEPATH(r.name), r.unsafe) << r.label;
}

class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { GZIPERROR.clear(); }
  std::string put(const std::string& name, const std::string& bytes) {
    const std::string p = dir / name;
    test::write_file(p, bytes);
    return p;
  }
  TempDir dir;
};

// An archive behind a stub is read through the base offset, exactly like the bare archive.
TEST_F(ZipReaderTest, StubInFrontKeepsOffsets) {
  const std::string zip = build_zip({{.name = "docs/", .data = ""},
                                     {.name = "docs/a.txt", .data = "hello hello hello", .deflate = true},
                                     {.name = "b.bin", .data = std::string("\0\1\2", 3)}});
  const std::string sfx = put("app.run", std::string(5000, 'S') + zip);
  std::vector<std::string> names;
  ASSERT_TRUE(ZIPLISTNAMES(sfx, names));
  EXPECT_EQ(names, (std::vector<std::string>{"docs/", "docs/a.txt", "b.bin"}));
  const std::string out = dir / "out";
  ASSERT_TRUE(zip_extract(sfx, out, "")) << GZIPERROR;
  EXPECT_EQ(test::read_file(out + "/docs/a.txt"), "hello hello hello");
  EXPECT_EQ(test::read_file(out + "/b.bin"), std::string("\0\1\2", 3));
  // own path, name compared ignoring case; a missing one is reported like the plain path does
  const std::string one = dir / "one";
  ASSERT_TRUE(zip_extract_file(sfx, "DOCS/A.TXT", one, ""));
  EXPECT_TRUE(fs::exists(one + "/docs/a.txt"));
  EXPECT_FALSE(zip_extract_file(sfx, "nothere", one, ""));
  EXPECT_EQ(GZIPERROR, "Entree introuvable: nothere");
}

// Not an archive, an empty file, a missing file: each has its own text.
TEST_F(ZipReaderTest, UnreadableArchives) {
  std::vector<std::string> names;
  EXPECT_FALSE(ZIPLISTNAMES(put("x.txt", "just some text, no archive here"), names));
  EXPECT_EQ(GZIPERROR, "EOCD introuvable (pas un zip)");
  EXPECT_FALSE(ZIPLISTNAMES(put("e.zip", ""), names));
  EXPECT_EQ(GZIPERROR, "Archive vide ou illisible");
  EXPECT_FALSE(zip_extract(dir / "missing.zip", dir.path(), ""));
  EXPECT_EQ(GZIPERROR, "Archive introuvable: " + (dir / "missing.zip"));
}

// Refused entries, on the plain path (libzip) and the own path (stub in front): nothing is
// written, whatever comes before the bad entry.
TEST_F(ZipReaderTest, RefusedEntriesWriteNothing) {
  struct Row {
    const char* label;
    RawEntry bad;
    const char* text;
  } rows[] = {
      {"slip.parent", {.name = "../x.txt", .data = "evil"},
       "Entree refusee (chemin hors du dossier de destination) : ../x.txt"},
      {"link.unix", {.name = "l", .data = "/etc/passwd", .host = 3, .external = 0120777u << 16},
       "Entree refusee (lien symbolique) : l"},
      {"link.osx", {.name = "l", .data = "/etc/passwd", .host = 19, .external = 0120777u << 16},
       "Entree refusee (lien symbolique) : l"},
      {"local.name", {.name = "a.txt", .data = "x", .local_name = "b.txt"},
       "Entree refusee (nom different dans l'en-tete local) : a.txt"},
      {"zipcrypto", {.name = "c.txt", .data = "cipherbytes", .flags = 1},
       "Entree chiffree non supportee (chiffrement ZIP classique) : c.txt"},
      {"method.bzip2", {.name = "m.txt", .data = "xx", .method = 12},
       "Methode de compression non supportee : m.txt"},
      {"zip64.marker", {.name = "z.txt", .data = "xx", .uncompressed = 0xFFFFFFFF},
       "Archive ZIP64 non supportee : z.txt"},
  };
  for (const Row& r : rows) {
    for (bool stub : {false, true}) {
      const std::string zip = build_zip({{.name = "first.txt", .data = "first"}, r.bad});
      const std::string path = put(std::string(r.label) + (stub ? ".run" : ".zip"),
                                   (stub ? std::string(100, 'S') : "") + zip);
      const std::string out = dir / (std::string("out_") + r.label + (stub ? "_own" : "_plain"));
      GZIPERROR.clear();
      EXPECT_FALSE(zip_extract(path, out, "")) << r.label << stub;
      EXPECT_EQ(GZIPERROR, r.text) << r.label << stub;
      EXPECT_FALSE(fs::exists(out)) << r.label << stub;
    }
  }
  EXPECT_FALSE(fs::exists(dir / "x.txt"));
}

// Damaged data is a failure, never a short or wrong file: stream end required, CRC checked,
// output bounded by the declared size (a bomb stops at its declared size).
TEST_F(ZipReaderTest, DamagedDataFails) {
  const std::string text(200000, 'a');
  std::string cut = ZIPDEFLATE(text);
  cut.resize(cut.size() / 2);
  std::string garbled = ZIPDEFLATE("some words to pack, some words to pack");
  garbled[2] = static_cast<char>(garbled[2] ^ 0x55);
  struct Row {
    const char* label;
    RawEntry bad;
    const char* text;
    bool plain_any_text;  // libzip finds this one by its CRC check
  } rows[] = {
      {"stream.cut", {.name = "d", .data = text, .method = 8, .stored = cut},
       "Donnees compressees invalides : d", true},
      {"stream.garbled", {.name = "d", .data = "some words to pack, some words to pack", .method = 8, .stored = garbled},
       nullptr},
      {"crc.stored", {.name = "d", .data = "abc", .crc = 1}, "CRC invalide : d"},
      {"bomb.deflate", {.name = "d", .data = text, .deflate = true, .uncompressed = 1000},
       "Donnees compressees invalides : d"},
  };
  for (const Row& r : rows) {
    for (bool stub : {false, true}) {
      const std::string zip = build_zip({r.bad});
      const std::string path = put(std::string(r.label) + (stub ? ".run" : ".zip"),
                                   (stub ? std::string(64, 'S') : "") + zip);
      const std::string out = dir / (std::string("o_") + r.label + (stub ? "1" : "0"));
      GZIPERROR.clear();
      EXPECT_FALSE(zip_extract(path, out, "")) << r.label << stub;
      if (r.text && (stub || !r.plain_any_text)) {
        EXPECT_EQ(GZIPERROR, r.text) << r.label << stub;
      }
      EXPECT_FALSE(fs::exists(out + "/d")) << r.label << stub;
    }
  }
}

// A failed extraction over an existing file keeps that file as it was, on both readers; a
// good entry replaces it only once complete.
TEST_F(ZipReaderTest, FailedEntryKeepsTheExistingFile) {
  for (bool stub : {false, true}) {
    const std::string out = dir / (stub ? "keep_own" : "keep_plain");
    test::write_file(out + "/d", "precious");
    const std::string bad = put(stub ? "crc.run" : "crc.zip", (stub ? std::string(64, 'S') : "") +
                                                                  build_zip({{.name = "d", .data = "abc", .crc = 1}}));
    EXPECT_FALSE(zip_extract(bad, out, "")) << stub;
    EXPECT_EQ(test::read_file(out + "/d"), "precious") << stub;
    const std::string good = put(stub ? "good.run" : "good.zip", (stub ? std::string(64, 'S') : "") +
                                                                     build_zip({{.name = "d", .data = "fresh"}}));
    EXPECT_TRUE(zip_extract(good, out, "")) << GZIPERROR << stub;
    EXPECT_EQ(test::read_file(out + "/d"), "fresh") << stub;
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(out)) entries += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "no temporary left " << stub;
  }
}

// Links already in the destination are never followed, as a folder on the way or as the file
// itself, on both readers: the entry is refused and nothing is written outside.
TEST_F(ZipReaderTest, LinksInTheDestinationAreNotFollowed) {
  struct Row {
    const char* label;
    const char* entry;
  } rows[] = {{"link.file", "evil"}, {"link.folder", "escd/victim.txt"}};
  for (const Row& r : rows) {
    for (bool stub : {false, true}) {
      const std::string base = dir / (std::string(r.label) + (stub ? "_own" : "_plain"));
      fs::create_directories(base + "/outside");
      fs::create_directories(base + "/dest");
      test::write_file(base + "/outside/victim.txt", "victim");
      fs::create_symlink("../outside/victim.txt", base + "/dest/evil");
      fs::create_symlink("../outside", base + "/dest/escd");
      const std::string zip = put(std::string(r.label) + (stub ? ".run" : ".zip"),
                                  (stub ? std::string(64, 'S') : "") + build_zip({{.name = r.entry, .data = "owned"}}));
      GZIPERROR.clear();
      EXPECT_FALSE(zip_extract(zip, base + "/dest", "")) << r.label << stub;
      EXPECT_NE(GZIPERROR.find("Entree refusee (lien"), std::string::npos) << GZIPERROR;
      EXPECT_EQ(test::read_file(base + "/outside/victim.txt"), "victim") << r.label << stub;
      EXPECT_TRUE(fs::is_symlink(base + "/dest/evil"));
    }
  }
}

// A FIFO or a device named as the archive is refused at once, never read.
TEST_F(ZipReaderTest, ArchiveThatIsNoRegularFile) {
  const std::string fifo = dir / "pipe.zip";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<std::string> names;
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    EXPECT_FALSE(zip_archive_names(path, names)) << path;
    EXPECT_FALSE(zip_extract(path, dir / "o", "")) << path;
  }
}

// A fake directory in the comment (pointing at safe names) must not let the reader that
// extracts write the real, unsafe entries.
TEST_F(ZipReaderTest, FakeDirectoryInCommentDoesNotFoolExtraction) {
  std::string real = build_zip({{.name = "../evil.txt", .data = "evil"}});
  real.resize(real.size() - 2);  // the real end record's comment length follows
  const std::string fake_base = build_zip({{.name = "ok.txt", .data = "fine"}});
  // The fake directory's offsets are relative to the comment; the base offset fixes them up.
  const std::string comment = fake_base;
  const std::string zip = real + ZIPWORDBYTES(static_cast<uint32_t>(comment.size())) + comment;
  const std::string path = put("fake.zip", zip);
  const std::string out = dir / "sub/target";
  fs::create_directories(out);
  std::vector<std::string> seen;
  ASSERT_TRUE(ZIPLISTNAMES(path, seen));
  EXPECT_EQ(seen, std::vector<std::string>{"ok.txt"});  // a separate pre-scan is fooled
  EXPECT_FALSE(zip_extract(path, out, ""));
  EXPECT_EQ(GZIPERROR, "Entree refusee (chemin hors du dossier de destination) : ../evil.txt");
  EXPECT_FALSE(fs::exists(dir / "sub/evil.txt"));
  for (auto& e : fs::recursive_directory_iterator(dir.path()))
    EXPECT_NE(e.path().filename(), "evil.txt") << e.path();
}

// The end record of a signed executable is sought before its certificate table.
TEST_F(ZipReaderTest, SignedExecutableCertificateTableSkipped) {
  std::string pe(1024, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  const uint32_t l = 128;
  pe.replace(60, 4, ZIPDWORDBYTES(l));
  pe.replace(l, 4, ZIPDWORDBYTES(0x00004550));
  pe.replace(l + 24, 2, ZIPWORDBYTES(0x20B));
  const std::string zip = build_zip({{.name = "inside.txt", .data = "in"}});
  // Certificate table after the archive holds a decoy end record of an empty archive.
  const std::string cert = std::string(8, 'C') + build_zip({});
  const uint32_t cert_at = static_cast<uint32_t>(pe.size() + zip.size());
  pe.replace(l + 168, 4, ZIPDWORDBYTES(cert_at));
  pe.replace(l + 172, 4, ZIPDWORDBYTES(static_cast<uint32_t>(cert.size())));
  const std::string all = pe + zip + cert;
  EXPECT_EQ(ZIPSCANLIMIT(all), cert_at);
  std::vector<std::string> names;
  ASSERT_TRUE(ZIPLISTNAMES(put("signed.exe", all), names));
  EXPECT_EQ(names, std::vector<std::string>{"inside.txt"});
}

// Entries packed by the usual tools are extracted identically on both paths.
TEST_F(ZipReaderTest, ToolArchivesExtractIdentically) {
  if (test::run("command -v zip") != 0) GTEST_SKIP() << "zip not installed";
  test::write_file(dir / "src/tree/a.txt", std::string(30000, 'q') + "end");
  test::write_file(dir / "src/tree/sub/b.bin", std::string("\x00\xff\x10", 3));
  test::write_file(dir / "src/tree/empty.txt", "");
  ASSERT_EQ(test::run("cd " + (dir / "src") + " && zip -r ../t.zip tree"), 0);
  const std::string sfx = dir / "t.run";
  test::write_file(sfx, std::string(3000, 'S') + test::read_file(dir / "t.zip"));
  for (const std::string& archive : {dir / "t.zip", sfx}) {
    const std::string out = archive + ".out";
    ASSERT_TRUE(zip_extract(archive, out, "")) << GZIPERROR;
    EXPECT_EQ(test::read_file(out + "/tree/a.txt"), std::string(30000, 'q') + "end");
    EXPECT_EQ(test::read_file(out + "/tree/sub/b.bin"), std::string("\x00\xff\x10", 3));
    EXPECT_TRUE(fs::exists(out + "/tree/empty.txt"));
  }
  // plain path: exact letter case, the missing text
  EXPECT_FALSE(zip_extract_file(dir / "t.zip", "TREE/A.TXT", dir / "x", ""));
  EXPECT_EQ(GZIPERROR, "Entree introuvable: TREE/A.TXT");
  EXPECT_TRUE(zip_extract_file(dir / "t.zip", "tree/a.txt", dir / "x", ""));
}

// Archives that 7-Zip writes with AES-256 are read by the own reader.
TEST_F(ZipReaderTest, SevenZipAesArchiveExtracts) {
  if (test::run("command -v 7z") != 0) GTEST_SKIP() << "7z not installed";
  std::string big;
  for (int i = 0; i < 5000; ++i) big += "line " + std::to_string(i) + "\n";
  test::write_file(dir / "src/d/big.txt", big);
  test::write_file(dir / "src/d/small.txt", "s");
  ASSERT_EQ(test::run("cd " + (dir / "src") + " && 7z a -tzip -mem=AES256 -ppw ../s.zip d"), 0);
  const std::string out = dir / "out";
  ASSERT_TRUE(zip_extract(dir / "s.zip", out, "pw")) << GZIPERROR;
  EXPECT_EQ(test::read_file(out + "/d/big.txt"), big);
  EXPECT_EQ(test::read_file(out + "/d/small.txt"), "s");
  EXPECT_FALSE(zip_extract(dir / "s.zip", dir / "out2", "wrong"));
  EXPECT_EQ(GZIPERROR, "Mot de passe ou MAC invalide");
}

}  // namespace
}  // namespace zrn
