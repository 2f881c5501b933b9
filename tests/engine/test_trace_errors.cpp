// The trace file's records, exceptions becoming error 33, the error trap, and the run-time
// error message in both languages.
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/run/rt_strings.h"
#include "tests/common/test_files.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

void cmd_throw(Level& lv) {
  GETPARAM(lv);
  throw ZrnError("ETestError", "boom");
}
constexpr CommandEntry kThrow[] = {{'Q', cmd_throw}};

RunResult run_with_throw(const std::string& source) {
  static const HandlerGroup kThrowGroup{"throw", kThrow, {}};
  return run_with_groups(source, {&kTestOptionGroup, &kThrowGroup}, {},
                         [](RunResult& r) { r.message = run_error_message(); });
}

// One record per executed line: the lines switching tracing on and off are not written, results
// of conditions and assignments, error codes with the trap, and exception records.
TEST(Trace, RecordsByteForByte) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zrn-trace-" + std::to_string(getpid()))).string();
  std::remove(path.c_str());
  const std::string src = "TRACE " + path + R"(
TRACE ON
OPTION ERRORTRAP,T
%A = 5
IF @EQUAL(%A,6)
END
ERROR 99
:T
IF @EQUAL(%A,5)
%A = 6
PRINT boom
END
TRACE OFF
%B = 1
)";
  const RunResult r = run_with_throw(src);
  EXPECT_EQ(r.errno_value, 0);
  const TScript s = compile(src);
  const std::string expected =
      "3\tOK = true\t" + s[2] + "\n" +
      "4\tOK = true\t%A = 5\n\tResult: \"5\"\n" +
      "5\tOK = true\t" + s[4] + "\n\tResult: false\n" +
      "7\tOK = true\t" + s[6] + "\n\tError code: 99\tError trap: T\n" +
      "9\tOK = true\t" + s[8] + "\n" +
      "10\tOK = true\t%A = 6\n\tResult: \"6\"\n" +
      "11\tOK: true\t" + s[10] + "\tException = ETestError\tError trap: T\n" +
      "8\tOK = true\t:T\n" +
      "9\tOK = true\t" + s[8] + "\n\tResult: false\n";
  EXPECT_EQ(read_file(path), expected);
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // Records hold assigned values: the file is the owner's alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::remove(path.c_str());
}

// An exception escaping a line is error 33 with the class name; a trap catches it and the
// trapped number is 33; @OK and ERRLINE behave as for any other error.
TEST(Errors, ExceptionsBecomeError33) {
  const RunResult plain = run_with_throw("\nPRINT x\nWRITELINE CONSOLE,never");
  EXPECT_EQ(plain.errno_value, 33);
  EXPECT_EQ(plain.errstr, "ETestError");
  EXPECT_EQ(plain.error_line, 2);
  EXPECT_EQ(plain.out, "");
  const RunResult trapped =
      run_with_throw("OPTION ERRORTRAP,T\nPRINT x\nEXIT\n:T\nWRITELINE CONSOLE,trapped");
  EXPECT_EQ(trapped.errno_value, 0);
  EXPECT_EQ(trapped.out, "trapped\r\n");
  EXPECT_EQ(TERRNO, 33);
  EXPECT_EQ(TERRLINE, 1);
  const RunResult lost_trap = run_with_throw("OPTION ERRORTRAP,NONE\nPRINT x\n");
  EXPECT_EQ(lost_trap.errno_value, 33);
  EXPECT_EQ(lost_trap.errstr, "ETestError");
}

// An error inside a user command with a trap only in the caller: the command's level ends and
// the caller's trap catches the pending error after the call line.
TEST(Errors, CallerTrapCatchesErrorOfCommand) {
  const RunResult r = run_with_throw(
      "OPTION ERRORTRAP,T\nCMD\nEXIT\n:T\nWRITELINE CONSOLE,caught %1\nEXIT\n:CMD\nERROR 7");
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "caught \r\n");
  EXPECT_EQ(TERRNO, 7);
  EXPECT_EQ(TERRLINE, 1);
}

// The message of the error box: header with right-aligned numbers, then the text of the error
// (under error 33 also what the exception said),
// in English or French; numbers above 46 show the header only.
TEST(Errors, RunTimeMessageTexts) {
  // The run start takes the language from the environment.
  for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) unsetenv(v);
  setenv("LANG", "C.UTF-8", 1);
  EXPECT_EQ(run_with_throw("\nGOTO START").message,
            "Run time error  12\rat line   2\r\nLabel \"START\" not found");
  EXPECT_EQ(run_with_throw("\n\nERROR 99").message, "Run time error  99\rat line   3");
  EXPECT_EQ(run_with_throw("PRINT x").message,
            "Run time error  33\rat line   1\r\nUnhandled exception \"ETestError\"\r\nboom");
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(run_with_throw("\nGOTO START").message,
            "Erreur Run time  12\r\xc3\xa0 la ligne   2\r\n"
            "\xc3\x89tiquette \xc2\xab START \xc2\xbb introuvable");
  setenv("LANG", "C.UTF-8", 1);
}

}  // namespace
}  // namespace zrn::test
