// The system-information @functions in-process (no toolkit, so the screen reads as 0 here; the
// script tests see the offscreen screen).
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/commands_misc/misc_test_util.h"

namespace zrn::test {
namespace {

// Keywords are looked up by the position of their first occurrence in the packed table, so
// prefixes answer like the keyword they begin; a word found elsewhere is error 13.
TEST(SysInfoFunctions, Keywords) {
  check_script_rows({
      {"qvver", "WRITELINE CONSOLE,[@SYSINFO(QVVER)][@SYSINFO(qvver)]", "[6.1][6.1]\r\n", 0},
      {"win32", "WRITELINE CONSOLE,[@SYSINFO(WIN32)]", "[1]\r\n", 0},
      {"empty_answers",
       "WRITELINE CONSOLE,[@SYSINFO(THEMED)][@SYSINFO(ISNT)][@SYSINFO(WININFO)][@SYSINFO(INIDE)]",
       "[][][][]\r\n", 0},
      {"desktoprect", "WRITELINE CONSOLE,[@SYSINFO(DESKTOPRECT)]", "[0|0|0|0]\r\n", 0},
      {"screenrect_no_screen", "WRITELINE CONSOLE,[@SYSINFO(SCREENRECT)]", "[0|0|0|0]\r\n", 0},
      {"prefix_screen", "WRITELINE CONSOLE,[@EQUAL(@SYSINFO(SCREEN),@SYSINFO(SCREENWIDTH))]", "[1]\r\n", 0},
      {"prefix_win", "WRITELINE CONSOLE,[@EQUAL(@SYSINFO(WIN),@SYSINFO(WINVER))]", "[1]\r\n", 0},
      {"nosuch", "WRITELINE CONSOLE,[@SYSINFO(NOSUCH)]", "", 13},
      {"inside_word", "WRITELINE CONSOLE,[@SYSINFO(VERSCREEN)]", "", 13},
      {"empty", "WRITELINE CONSOLE,[@SYSINFO()]", "", 13},
  });
}

// WINVER is the kernel release, with B followed by the separator and 0; LANGUAGE is the run's
// language as "$" and two upper-case hex digits; MACHINEID is stable 64-digit hex.
TEST(SysInfoFunctions, SystemFacts) {
  const RunResult r = run_misc(
      "WRITELINE CONSOLE,@SYSINFO(WINVER)\nWRITELINE CONSOLE,@SYSINFO(WINVER,b)\n"
      "WRITELINE CONSOLE,@SYSINFO(MACHINEID)\nWRITELINE CONSOLE,@SYSINFO(MACHINEID)\n"
      "WRITELINE CONSOLE,@SYSINFO(FREEMEM)\nWRITELINE CONSOLE,@SYSINFO(WINBOOT)");
  ASSERT_EQ(r.errno_value, 0);
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = r.out.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(r.out.substr(at, end - at));
  ASSERT_EQ(lines.size(), 6u) << r.out;
  EXPECT_FALSE(lines[0].empty());
  EXPECT_EQ(lines[1], lines[0] + "|0");
  EXPECT_EQ(lines[2].size(), 64u);
  EXPECT_EQ(lines[2].find_first_not_of("0123456789abcdef"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[2], lines[3]);
  EXPECT_GT(std::stoll(lines[4]), 0) << lines[4];
  EXPECT_GT(std::stod(lines[5]), 0.0) << lines[5];

  setenv("LANGUAGE", "fr_FR", 1);
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,@SYSINFO(LANGUAGE)").out, "$0C\r\n");
  setenv("LANGUAGE", "en_GB", 1);
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,@SYSINFO(LANGUAGE)").out, "$09\r\n");
  unsetenv("LANGUAGE");
}

// @TIMER: numbers 1 to 9 only; a stopped cell reads as an alarm in state 0; a paused count-down
// reports its span as interval, state 2 and its shown value; unknown letters give nothing.
TEST(SysInfoFunctions, Timer) {
  check_script_rows({
      {"zero", "WRITELINE CONSOLE,[@TIMER(0)]", "", 13},
      {"ten", "WRITELINE CONSOLE,[@TIMER(10)]", "", 13},
      {"not_a_number", "WRITELINE CONSOLE,[@TIMER(x)]", "", 13},
      {"stopped", "WRITELINE CONSOLE,[@TIMER(3,S)][@TIMER(3,T)][@TIMER(3,Q)][@TIMER(3)]",
       "[0][ALARM][][0]\r\n", 0},
      {"paused_countdown",
       "SHELL\nWRITELINE CONSOLE,[@TIMER(2,I)][@TIMER(2,s)][@TIMER(2,TYPE)][@TIMER(2,V)]",
       "[0.5][2][CTDOWN][0.25]\r\n", 0},
  });
}

// @VERINFO: the file kind first; version texts are empty here, so they add a separator only
// after a non-empty item.
TEST(SysInfoFunctions, VerInfo) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zrn_verinfo_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string pe(70, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[60] = 64;
  pe[64] = 'P';
  pe[65] = 'E';
  std::ofstream((dir / "app.exe").string(), std::ios::binary) << pe;
  const std::string exe = (dir / "app.exe").string();
  check_script_rows({
      {"no_file", "WRITELINE CONSOLE,[@VERINFO()]", "", 11},
      {"own_file", "WRITELINE CONSOLE,[@VERINFO(/proc/self/exe)]", "[!!]\r\n", 0},
      {"kind_then_version", "WRITELINE CONSOLE,[@VERINFO(/proc/self/exe,TC)]", "[!!|]\r\n", 0},
      {"version_then_kind", "WRITELINE CONSOLE,[@VERINFO(/proc/self/exe,ct)]", "[!!]\r\n", 0},
  });
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,[@VERINFO(" + exe + ",TQT)]").out, "[PE|PE]\r\n");
  std::filesystem::remove_all(dir);
}

// @ERROR reports the error the last trap caught; @CURDIR the working folder; @ANDROID consumes
// its arguments and clears OK.
TEST(SysInfoFunctions, ErrorCurdirAndroid) {
  const RunResult trapped = run_misc(
      "OPTION ERRORTRAP,T\n\nWRITELINE CONSOLE,@SYSINFO(NOSUCH)\n:T\n"
      "WRITELINE CONSOLE,[@ERROR()][@ERROR(en)][@ERROR(X)]");
  EXPECT_EQ(trapped.errno_value, 0);
  EXPECT_EQ(trapped.out, "[13][13|2][]\r\n");
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,@CURDIR(C)").out,
            std::filesystem::current_path().string() + "\r\n");
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,[@ANDROID(a,@UPPER(b),c)][@OK()]").out, "[][]\r\n");
  EXPECT_EQ(run_misc("WRITELINE CONSOLE,[@ANDROID()]after").out, "[]after\r\n");
}

}  // namespace
}  // namespace zrn::test
