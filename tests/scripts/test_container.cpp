#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// A script that shows nothing when it runs, so any stderr line comes from the container checks.
const char* const kQuietScript = "# nothing to do\n";
const char* const kCorruptLine = "Quorvane: EXE is corrupt\n";

RunOptions pack_with(std::vector<std::string> pack_options) {
  RunOptions o;
  o.pack_options = std::move(pack_options);
  return o;
}

int64_t file_size(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// A good container runs; a missing container or a bad trailer ends with exit code 1 and no
// output at all, before anything needs a display.
TEST(Container, TrailerChecks) {
  ScriptRun good = run_script(kQuietScript);
  ASSERT_TRUE(good.packed) << good.pack_output;
  EXPECT_EQ(good.exit_code, 0);
  EXPECT_EQ(good.err, "");

  struct Row {
    const char* label;
    std::vector<std::string> options;
  } rows[] = {
      {"trailer.missing", {"--no-trailer"}},
      {"magic.wrong", {"--script-magic", "ZRNX0002"}},
      {"length.zero", {"--script-length", "0"}},
      {"length.negative", {"--script-length", "-5"}},
      {"length.beyond_file", {"--script-length", "999999999"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    ScriptRun run = run_script(kQuietScript, pack_with(r.options));
    ASSERT_TRUE(run.packed) << run.pack_output;
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
  }

  // The bare runtime carries no script.
  TempDir dir;
  std::string bare = dir.path() + "/zrnrun";
  std::filesystem::copy_file(zrnrun_path(), bare);
  ProcessResult r = run_process({bare}, script_environment(dir.path(), {{"DISPLAY", ""}}), dir.path(), {},
                                std::chrono::seconds(30));
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "");
}

// The script must be preceded by at least one byte: a length of file size - 16 is refused, one
// less is read (and here gives a damaged script, reported as corrupt).
TEST(Container, LengthBoundary) {
  ScriptRun probe = run_script(kQuietScript);
  ASSERT_TRUE(probe.packed) << probe.pack_output;
  int64_t size = file_size(probe.app);
  ScriptRun at_start = run_script(kQuietScript, pack_with({"--script-length", std::to_string(size - 16)}));
  EXPECT_EQ(at_start.exit_code, 1);
  EXPECT_EQ(at_start.err, "");
  ScriptRun one_more = run_script(kQuietScript, pack_with({"--script-length", std::to_string(size - 17)}));
  EXPECT_EQ(one_more.exit_code, 0);
  EXPECT_EQ(one_more.err, kCorruptLine);
}

// The packed size must lie in 60-999000 and within the script; the header must pass its check.
// A corrupt script shows "EXE is corrupt" (echoed to stderr), runs nothing and exits with 0.
TEST(Container, CompiledScriptChecks) {
  struct Row {
    const char* label;
    std::vector<std::string> options;
    bool corrupt;
  } rows[] = {
      {"size.59", {"--packed-size", "59"}, true},
      {"size.60", {"--packed-size", "60"}, false},
      {"size.999000", {"--packed-size", "999000"}, false},
      {"size.999001", {"--packed-size", "999001"}, true},
      {"size.extended_head", {"--extended-head"}, false},
      {"size.beyond_script", {"--packed-size", "100", "--head-size", "101"}, true},
      {"size.negative", {"--head-size", "-2"}, true},
      {"header.31_digits", {"--header", "0601000000000000000000000000000"}, true},
      {"header.letters_at_end", {"--header", "0601000000000000000000000000WXYZ"}, false},
      {"header.wrong_start", {"--header", "0701000000000000000000000000WXYZ"}, true},
      {"header.letter_inside", {"--header", "06010000000000000000000000A0WXYZ"}, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    ScriptRun run = run_script("", pack_with(r.options));
    ASSERT_TRUE(run.packed) << run.pack_output;
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, r.corrupt ? kCorruptLine : "");
  }
}

// The language identifier 12 selects the French text.
TEST(Container, CorruptMessageInFrench) {
  RunOptions o = pack_with({"--packed-size", "59"});
  o.env = {{"LANG", "fr_FR.UTF-8"}};
  ScriptRun run = run_script("", o);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "Quorvane: Exécutable corrompu\n");
}

// Without a display and without a platform choice the runtime runs headless, where a message box
// cannot be answered: it answers its default instead of waiting forever.
TEST(Container, HeadlessWithoutDisplay) {
  RunOptions o = pack_with({"--packed-size", "59"});
  o.env = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"ZRNRUN_NONINTERACTIVE", ""}};
  o.timeout = std::chrono::seconds(20);
  ScriptRun run = run_script("", o);
  EXPECT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, kCorruptLine);
}

// A script that shows nothing never makes the toolkit's application object: with a display that
// cannot be reached (the toolkit would abort on connecting), a console script still runs to its
// end.
TEST(Container, ConsoleScriptNeedsNoToolkit) {
  RunOptions o;
  o.env = {{"QT_QPA_PLATFORM", ""}, {"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", ""}};
  o.timeout = std::chrono::seconds(20);
  ScriptRun run = run_script(
      "TITLE Console\nWAIT 0.2\nWRITELINE CONSOLE,hi @SUCC(1)\n", o);
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out.substr(0, 3), "hi ");
  EXPECT_EQ(run.err, "");
}

// The toolkit is loaded only when a script first needs it, from the program's own file: a console
// script and a message box nobody answers run without it, a dialog loads it.
TEST(Container, ToolkitLoadedOnFirstNeed) {
  struct Row {
    const char* label;
    const char* script;
    bool loaded;
  };
  const Row rows[] = {
      {"console", "WRITELINE CONSOLE,hi\n", false},
      {"non-interactive box", "%A = @MSGBOX(text,title,4)\n", false},
      {"dialog", "DIALOG CREATE,Main,-1,0,200,100\n", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // The process's own mappings, line by line (the file reports no size to load it whole by).
    ScriptRun run = run_script(std::string(r.script) +
                               "%F = @NEW(FILE,/proc/self/maps,READ)\n:L\n%L = @READLINE(%F)\n"
                               "IF @OK()\n  WRITELINE CONSOLE,%L\n  GOTO L\nEND\n");
    ASSERT_TRUE(run.packed) << run.pack_output;
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string& maps = run.out;
    ASSERT_NE(maps.find("libc.so"), std::string::npos);
    EXPECT_EQ(maps.find("libQt6Widgets") != std::string::npos, r.loaded);
  }
}

// The bundle layout reads Contents/Resources/script.zrn7; without that file the runtime reads
// itself, and a folder named "macos" is no bundle.
TEST(Container, BundleLayout) {
  RunOptions o;
  o.bundle = true;
  ScriptRun run = run_script(kQuietScript, o);
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err, "");

  RunOptions broken = pack_with({"--packed-size", "59"});
  broken.bundle = true;
  ScriptRun corrupt = run_script(kQuietScript, broken);
  EXPECT_EQ(corrupt.err, kCorruptLine);

  auto env = script_environment(run.dir, {});
  std::filesystem::rename(run.app + "/Contents/MacOS", run.app + "/Contents/macos");
  ProcessResult lower = run_process({run.app + "/Contents/macos/zrnrun"}, env, run.dir, {}, std::chrono::seconds(30));
  EXPECT_EQ(lower.exit_code, 1);
  std::filesystem::rename(run.app + "/Contents/macos", run.app + "/Contents/MacOS");
  std::filesystem::remove(run.app + "/Contents/Resources/script.zrn7");
  ProcessResult missing = run_process({run.app + "/Contents/MacOS/zrnrun"}, env, run.dir, {}, std::chrono::seconds(30));
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "");
}

// Resources packed into the container are found by type and name (any letter case) in both
// layouts; a container without them answers error 37 "Cannot load resource".
TEST(Container, ResourcesReachTheScript) {
  const char* script =
      "LIST CREATE,1\n"
      "LIST LOADFILE,1,#readme\n"
      "WRITELINE CONSOLE,@COUNT(1)\n";
  for (bool bundle : {false, true}) {
    SCOPED_TRACE(bundle ? "bundle" : "appended");
    RunOptions o;
    o.bundle = bundle;
    o.resources = {{"BITMAP", "README", "not this"}, {"TEXT", "README", "first\r\nsecond\r\n"}};
    ScriptRun run = run_script(script, o);
    ASSERT_TRUE(run.packed) << run.pack_output;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "2\r\n");
  }
  ScriptRun none = run_script(script);
  EXPECT_NE(none.err.find("Cannot load resource"), std::string::npos) << none.err;
}

}  // namespace
}  // namespace zrn::test
