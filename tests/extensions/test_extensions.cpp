// The extension host as a real process: EXTERNAL with the signed test extension (run through the
// test runtime, which trusts the test key), the blocks the extension receives, status values,
// events from the extension's own thread, refused libraries, LOADLIB and FREELIB.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

const std::string kExtDir = ZRN_TEST_EXTENSION_DIR;

std::string lib_file(const std::string& variant) { return kExtDir + "/zrn64" + variant + ".so"; }

// A working folder holding extension files under the names a test chooses.
class ExtFolder {
 public:
  const std::string& path() const { return m_dir.path(); }
  std::string file(const std::string& name) const { return path() + "/" + name; }

  // Copies a built variant and its signature file under `name` (and name + ".sig").
  void install(const std::string& variant, const std::string& name) const {
    write_file(file(name), read_file(lib_file(variant)));
    write_file(file(name + ".sig"), read_file(lib_file(variant) + ".sig"));
  }
  std::string log() const { return read_file(file("ext.log")); }

 private:
  TempDir m_dir;
};

ScriptRun run_with(const ExtFolder& dir, const std::string& source, bool test_runtime = true) {
  RunOptions o;
  o.cwd = dir.path();
  o.env = {{"ZRNEXTTEST_LOG", dir.file("ext.log")}};
  if (test_runtime) {
    o.pack_options = {"--runtime", ZRN_TEST_RUNTIME_TESTKEY};
  }
  return run_script(source, o);
}

std::string hex(const std::string& bytes) { return hex_bytes(bytes); }

// Lines of the extension's log with the given tag and kind ("I", "C", "F"), data only.
std::vector<std::string> log_entries(const std::string& log, const std::string& kind,
                                     const std::string& tag = "-") {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  const std::string prefix = tag + " " + kind + " ";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line.substr(prefix.size()));
  }
  return out;
}

std::string block(std::initializer_list<std::string> texts) {
  std::string b;
  for (const std::string& t : texts) {
    b += t;
    b += '\0';
  }
  b += '\0';
  return hex(b);
}

std::string error_box(int n, int line, const std::string& text) {
  char head[64];
  std::snprintf(head, sizeof head, "Quorvane: Run time error %3d\rat line %3d", n, line);
  return std::string(head) + (text.empty() ? "" : "\r\n" + text) + "\n";
}

// Block form 2: the called name first, then max(EXTMAXPAR, 1) parameters (missing ones empty),
// each followed by NUL, plus the final NUL; function blocks stop at the ")". Loading the same
// extension again, by any spelling of its name, calls Init no second time; the key text reaches
// Init unchanged, an empty one as null.
TEST(Extensions, BlockForm2AndSingleInit) {
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  const ScriptRun r = run_with(dir, R"(EXTERNAL zrnexttest
XCMD a,b
XCMD
WRITELINE CONSOLE,@XFN(x,y)|@xfn(one,two,three,four)
EXTERNAL ZRNEXTTEST.DLL,other key
EXTERNAL zrnexttest
%Z = @OK()
WRITELINE CONSOLE,%Z
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  // Three arguments at most (mp 3): the rest of the call stays in the line as text.
  EXPECT_EQ(r.out, "R:x,y|R:one,two,threefour)\r\n1\r\n");
  const std::string log = dir.log();
  const std::vector<std::string> inits = log_entries(log, "I");
  ASSERT_EQ(inits.size(), 1u) << log;
  EXPECT_EQ(inits[0].substr(0, 12), "key=(null) h");
  EXPECT_EQ(log_entries(log, "C"),
            (std::vector<std::string>{block({"XCMD", "a", "b", ""}), block({"XCMD", "", "", ""})}));
  EXPECT_EQ(log_entries(log, "F"),
            (std::vector<std::string>{block({"XFN", "x", "y"}),
                                      block({"xfn", "one", "two", "three"})}));
}

// A name list without "|" gives block form 1: no name in front. Names longer than 17
// characters are found again by their first 17, so Init runs once.
TEST(Extensions, BlockForm1AndLongNames) {
  ExtFolder dir;
  dir.install("exttest", "zrn64abcdefghijklmnopqrst.so");
  const ScriptRun r = run_with(dir, R"(EXTERNAL zrnabcdefghijklmnopqrst,ONE;tag=L
ONE a,b
WRITELINE CONSOLE,@ONE(z)
EXTERNAL ZRNABCDEFGHIJKLMNOPQRST.DLL,ONE;tag=L
)");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "one\r\n");
  const std::string log = dir.log();
  ASSERT_EQ(log_entries(log, "I", "L").size(), 1u) << log;
  EXPECT_EQ(log_entries(log, "I", "L")[0].substr(0, 4 + 2 * 9), "key=" + hex("ONE;tag=L"));
  EXPECT_EQ(log_entries(log, "C", "L"), (std::vector<std::string>{block({"a", "b", ""})}));
  EXPECT_EQ(log_entries(log, "F", "L"), (std::vector<std::string>{block({"z"})}));
}

// Loading a second extension raises the parameter count of every command block.
TEST(Extensions, ParameterCountGrowsWithLaterExtension) {
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  dir.install("exttest", "zrn64exttwo.so");
  const ScriptRun r = run_with(dir, R"(EXTERNAL zrnexttest
EXTERNAL zrnexttwo,YCMD|;mp=5;tag=B
XMAX 5
XCMD a
YCMD b
)");
  EXPECT_EQ(r.err, "");
  const std::string log = dir.log();
  const std::vector<std::string> cmds = log_entries(log, "C");
  ASSERT_EQ(cmds.size(), 2u) << log;
  EXPECT_EQ(cmds[1], block({"XCMD", "a", "", "", "", ""}));
  EXPECT_EQ(log_entries(log, "C", "B"),
            (std::vector<std::string>{block({"YCMD", "b", "", "", "", ""})}));
}

// Status values: 0 keeps OK, a negative status clears OK without an error, a positive one is
// the script's error (stopping it without a trap); an exception in an entry point, or a missing
// entry point, is error 27; a null answer counts as empty.
TEST(Extensions, StatusValues) {
  struct Case {
    const char* label;
    const char* lines;
    const char* out;
    std::string err;
  } cases[] = {
      {"command.zero_and_negative",
       "XSTATUS 0\n%A = @OK()\nXSTATUS -1\n%B = @OK()\nWRITELINE CONSOLE,[%A][%B]\n", "[1][]\r\n",
       ""},
      {"command.positive_stops", "XSTATUS 32\nWRITELINE CONSOLE,after\n", "",
       error_box(32, 2, "User-defined error in external command")},
      {"function.negative", "%A = @XSTAT(v,-1)\n%B = @OK()\nWRITELINE CONSOLE,[%A][%B]\n",
       "[v][]\r\n", ""},
      {"function.positive", "WRITELINE CONSOLE,[@XSTAT(v,32)]\n", "",
       error_box(32, 2, "User-defined error in external command")},
      {"function.null_is_empty", "%A = @XNULL(a)\n%B = @OK()\nWRITELINE CONSOLE,[%A][%B]\n",
       "[][1]\r\n", ""},
      {"command.exception", "XTHROW\n", "",
       error_box(27, 2, "Error in external command or function")},
      {"function.exception", "WRITELINE CONSOLE,@XTHROW(a)\n", "",
       error_box(27, 2, "Error in external command or function")},
  };
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  for (const Case& c : cases) {
    const ScriptRun r = run_with(dir, std::string("EXTERNAL zrnexttest\n") + c.lines);
    EXPECT_EQ(r.out, c.out) << c.label;
    EXPECT_EQ(r.err, c.err) << c.label;
    EXPECT_EQ(r.exit_code, 0) << c.label;
  }
  dir.install("extnofunc", "zrn64extnofunc.so");
  const ScriptRun r = run_with(dir, "EXTERNAL zrnextnofunc\nXCMD\nWRITELINE CONSOLE,@XFN(a)\n");
  EXPECT_EQ(r.err, error_box(27, 3, "Error in external command or function")) << "function.missing";
}

// Libraries that are refused with error 28: nothing registered, the script's next line sees no
// extension name.
TEST(Extensions, RefusedLibraries) {
  struct Case {
    const char* label;
    void (*prepare)(const ExtFolder&);
    const char* key;
  } cases[] = {
      {"signature.flipped_library_byte",
       [](const ExtFolder& d) {
         std::string lib = read_file(d.file("zrn64exttest.so"));
         lib[lib.size() / 2] = static_cast<char>(lib[lib.size() / 2] ^ 1);
         write_file(d.file("zrn64exttest.so"), lib);
       },
       ""},
      {"signature.file_missing",
       [](const ExtFolder& d) { std::filesystem::remove(d.file("zrn64exttest.so.sig")); }, ""},
      {"signature.file_short",
       [](const ExtFolder& d) {
         const std::string sig = read_file(d.file("zrn64exttest.so.sig"));
         write_file(d.file("zrn64exttest.so.sig"), sig.substr(0, 72));
       },
       ""},
      {"signature.length_field_off_by_one",
       [](const ExtFolder& d) {
         std::string sig = read_file(d.file("zrn64exttest.so.sig"));
         sig[7] = static_cast<char>(sig[7] + 1);
         write_file(d.file("zrn64exttest.so.sig"), sig);
       },
       ""},
      {"init.missing",
       [](const ExtFolder& d) { d.install("extnoinit", "zrn64exttest.so"); }, ""},
      {"init.empty_list", [](const ExtFolder&) {}, ",;"},
      {"init.null_list", [](const ExtFolder&) {}, ",XCMD;null"},
      {"file.missing",
       [](const ExtFolder& d) { std::filesystem::remove(d.file("zrn64exttest.so")); }, ""},
  };
  for (const Case& c : cases) {
    ExtFolder dir;
    dir.install("exttest", "zrn64exttest.so");
    c.prepare(dir);
    const ScriptRun r = run_with(dir, std::string("OPTION ERRORTRAP,T\nEXTERNAL zrnexttest") +
                                          c.key + "\n:T\nOPTION ERRORTRAP,\n"
                                          "WRITELINE CONSOLE,@ERROR(EN)\nXCMD\n");
    EXPECT_EQ(r.out, "28|1\r\n") << c.label;
    EXPECT_EQ(r.err, error_box(1, 6, "Invalid Command")) << c.label;
  }
}

// The shipped runtime embeds the build's key, never the test key: it refuses the test extension.
TEST(Extensions, ShippedRuntimeRefusesTestKey) {
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  const ScriptRun r = run_with(dir, "EXTERNAL zrnexttest\n", false);
  EXPECT_EQ(r.err, error_box(28, 1, "External library not available"));
  EXPECT_EQ(dir.log(), "");
}

// A malformed message-hook item is error 33 and registers none of the list's names, so no name
// can point at an extension that was never recorded.
TEST(Extensions, BadHookItemRegistersNothing) {
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  const ScriptRun r = run_with(dir, "OPTION ERRORTRAP,T\nEXTERNAL zrnexttest,XCMD|*zz.EV|XFN\n"
                                    ":T\nOPTION ERRORTRAP,\nWRITELINE CONSOLE,@ERROR(EN)\nXCMD\n");
  EXPECT_EQ(r.out, "33|1\r\n");
  EXPECT_EQ(r.err, error_box(1, 6, "Invalid Command"));
  EXPECT_EQ(log_entries(dir.log(), "C"), std::vector<std::string>{});

  // An exception inside Init is error 33 as well, with nothing registered.
  const ScriptRun t = run_with(dir, "OPTION ERRORTRAP,T\nEXTERNAL zrnexttest,XCMD;throw\n"
                                    ":T\nOPTION ERRORTRAP,\nWRITELINE CONSOLE,@ERROR(EN)\nXCMD\n");
  EXPECT_EQ(t.out, "33|1\r\n");
  EXPECT_EQ(t.err, error_box(1, 6, "Invalid Command"));
}

// Only other versions of a numbered extension installed: the highest version is taken.
TEST(Extensions, HighestInstalledVersion) {
  ExtFolder dir;
  for (const char* name : {"zrn64exttest9.so", "zrn64exttest70.so", "zrn64exttestx.so"})
    dir.install("extnoinit", name);
  dir.install("exttest", "zrn64exttest100.so");
  const ScriptRun r = run_with(dir, "EXTERNAL zrnexttest69\nXCMD\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(log_entries(dir.log(), "I").size(), 1u);
}

// Events posted by the extension's own thread arrive through WAIT EVENT in order, each once;
// the run ends while that thread is still posting, and the process ends cleanly.
TEST(Extensions, EventsFromWorkerThread) {
  ExtFolder dir;
  dir.install("exttest", "zrn64exttest.so");
  const ScriptRun r = run_with(dir, R"(EXTERNAL zrnexttest
XPOST MAIN
WAIT EVENT
WRITELINE CONSOLE,@EVENT()
XPOSTMANY 10000,EV,5000
%N = 0
%B = 0
REPEAT
  WAIT EVENT
  %E = @EVENT()
  %N = @SUCC(%N)
  IF @NOT(@EQUAL(%E,EV%N,EXACT))
    %B = @SUCC(%B)
  END
UNTIL @EQUAL(%N,5000)
WRITELINE CONSOLE,%N %B @XRUNNING()
XGO
)");
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "MAIN\r\n5000 0 1\r\n");
}

// LOADLIB: the ".dll" form maps to the Linux file names, the name registers without folder and
// extension, a loaded name only clears OK; FREELIB unloads; FREELIB with nothing loaded is
// error 42.
TEST(Extensions, LoadlibAndFreelib) {
  ExtFolder dir;
  write_file(dir.file("libmylib.so"), read_file(lib_file("exttest")));
  const ScriptRun r = run_with(dir, R"(LOADLIB ./mylib.dll
%A = @OK()
LOADLIB MYLIB
%B = @OK()
LOADLIB nosuchlibrary
%C = @OK()
FREELIB other
%D = @OK()
FREELIB mylib.DLL
%E = @OK()
WRITELINE CONSOLE,[%A][%B][%C][%D][%E]
FREELIB mylib
)");
  EXPECT_EQ(r.out, "[1][][][][1]\r\n");
  EXPECT_EQ(r.err, error_box(42, 12, "Operation invalid"));
}

}  // namespace
}  // namespace zrn::test
