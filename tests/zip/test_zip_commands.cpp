// The ZIP command and @ZIP as scripts use them, run in-process. Slots are opened by a small
// stand-in for @NEW(ZIP, archive[, password]) so these tests do not wait on the list functions.
#include <filesystem>

#include "commands/zip/zip_archive.h"
#include "commands/zip/zip_state.h"
#include "engine/keywords/keywords.h"
#include "tests/engine/engine_test_util.h"
#include "tests/zip/zip_builder.h"
#include "tests/zip/zip_fixture.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

void fn_new_zip(Level& lv, std::string& result) {
  GETARG(lv);  // the kind word
  const std::string archive = GETARG(lv);
  const std::string password = GETARG(lv);
  for (int n = 1; n <= kZipSlots; ++n) {
    TZipHandle& h = ZIPH[static_cast<size_t>(n - 1)];
    if (h.in_use) continue;
    h = TZipHandle{true, archive, password, {}};
    result = std::to_string(n);
    return;
  }
  ERRNO = 46;
}

RunResult run_zip(const std::string& source) {
  static const FunctionEntry kNew[] = {{static_cast<uint8_t>(function_code("NEW")), fn_new_zip}};
  static const HandlerGroup kNewGroup{"test-new", {}, kNew};
  return run_with_groups(source, {&kNewGroup, &kTestOptionGroup});
}

class ZipCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(dir / "data/photos/a.jpg", "aaaa");
    write_file(dir / "data/photos/2024/b.jpg", std::string(10000, 'b'));
    write_file(dir / "stub", "#!stub\n");
  }
  TempDir dir;
};

// Building, listing and extracting archives, plain and with a password, and a self-extracting
// program read back through the own reader.
TEST_F(ZipCommands, BuildListExtract) {
  const std::string d = dir.path();
  const RunResult r = run_zip(
      "%Z = @NEW(ZIP," + d + "/p.zip)\n"
      "ZIP ADD,%Z,DIR," + d + "/data/photos/,R\n"
      "ZIP CLOSE,%Z\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O][@ZIP(COUNT," + d + "/p.zip)][@ZIP(EXISTS," + d + "/p.zip,photos/a.jpg)]"
      "[@ZIP(EXISTS," + d + "/p.zip,Photos/a.jpg)]\n"
      "%S = @NEW(ZIP," + d + "/s.zip,pw)\n"
      "ZIP ADD,%S,FILE," + d + "/data/photos/a.jpg\n"
      "ZIP CLOSE,%S\n"
      "ZIP SFX," + d + "/s.zip," + d + "/stub," + d + "/app.run\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O][@ZIP(LIST," + d + "/app.run)]\n"
      "ZIP EXTRACT," + d + "/app.run," + d + "/out,pw\n"
      "ZIP EXTRACT," + d + "/p.zip," + d + "/out\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O]\n"
      "ZIP EXTRACTFILE," + d + "/p.zip,PHOTOS/A.JPG," + d + "/one\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O][@ZIP(ERROR)]\n"
      "ZIP EXTRACTFILE," + d + "/s.zip,A.JPG," + d + "/one,pw\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O][@ZIP(COUNT," + d + "/missing.zip)][@OK()][@ZIP(ERROR)]\n");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out,
            "[1][2][1][0]\r\n"
            "[1][a.jpg]\r\n"
            "[1]\r\n"
            "[][Entree introuvable: PHOTOS/A.JPG]\r\n"
            "[1][][][]\r\n");
  EXPECT_EQ(read_file(d + "/out/a.jpg"), "aaaa");
  EXPECT_EQ(read_file(d + "/out/photos/2024/b.jpg"), std::string(10000, 'b'));
  EXPECT_TRUE(fs::exists(d + "/one/a.jpg"));
}

// Failures: OK false with the text and no error number, or error 14 / 2 where the command
// says so; each row is its own run.
TEST_F(ZipCommands, FailuresAndErrors) {
  const std::string d = dir.path();
  struct Row {
    const char* label;
    std::string script;
    int32_t error;
    std::string text;  // GZIPERROR afterwards, when not empty
  } rows[] = {
      {"add.no_slot", "ZIP ADD,1,FILE,x", 14, ""},
      {"add.kind", "%Z = @NEW(ZIP," + d + "/k.zip)\nZIP ADD,%Z,LINK,x", 14, ""},
      {"close.aes_missing", "%Z = @NEW(ZIP," + d + "/m.zip,pw)\nZIP ADD,%Z,FILE," + d + "/nope\nZIP CLOSE,%Z",
       14, "Fichier introuvable: " + d + "/nope"},
      {"close.plain_missing", "%Z = @NEW(ZIP," + d + "/m2.zip)\nZIP ADD,%Z,FILE," + d + "/nope\nZIP CLOSE,%Z",
       0, "Fichier introuvable: " + d + "/nope"},
      {"extract.missing", "ZIP EXTRACT," + d + "/none.zip", 0, "Archive introuvable: " + d + "/none.zip"},
      {"sfx.stub", "ZIP SFX," + d + "/a.zip," + d + "/nostub," + d + "/o", 14, "Stub introuvable: " + d + "/nostub"},
      {"keyword", "ZIP FOO," + d + "/a.zip", 14, ""},
      {"keyword.missing", "ZIP", 2, ""},
      {"function.keyword", "WRITELINE CONSOLE,@ZIP(FOO," + d + "/m2.zip)", 14, ""},
  };
  for (const Row& row : rows) {
    const RunResult r = run_zip(row.script);
    EXPECT_EQ(r.errno_value, row.error) << row.label;
    if (!row.text.empty()) {
      EXPECT_EQ(GZIPERROR, row.text) << row.label;
    }
  }
  EXPECT_FALSE(fs::exists(d + "/m.zip"));
  EXPECT_TRUE(fs::exists(d + "/m2.zip"));
}

// @ZIP(LIST) has one item per entry, in archive order, whatever the names: an entry without a
// name still takes its place.
TEST_F(ZipCommands, ListKeepsEveryEntry) {
  const std::string d = dir.path();
  write_file(d + "/e.zip", build_zip({{.name = "", .data = "x"}, {.name = "b.txt", .data = "y"}}));
  const RunResult r = run_zip("WRITELINE CONSOLE,[@ZIP(LIST," + d + "/e.zip)][@ZIP(COUNT," + d + "/e.zip)]\n");
  EXPECT_EQ(r.out, "[|b.txt][2]\r\n");
}

}  // namespace
}  // namespace zrn::test
