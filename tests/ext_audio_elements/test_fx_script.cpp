// The shipped extension in a real run: zrnrun verifies the build's signature of zrn64fx70.so
// and loads it with EXTERNAL under either spelling of its name; a changed byte is refused; a
// dialog's elements get views the runtime's window functions know.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/ext_audio_elements/fx_test_lib.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::fx::test {
namespace {

using zrn::test::read_file;
using zrn::test::RunOptions;
using zrn::test::run_script;
using zrn::test::ScriptRun;
using zrn::test::TempDir;
using zrn::test::write_file;

ScriptRun run_in(const TempDir& dir, const std::string& source,
                 std::vector<std::pair<std::string, std::string>> env = {}) {
  RunOptions o;
  o.cwd = dir.path();
  o.env = std::move(env);
  return run_script(source, o);
}

void install(const TempDir& dir) {
  write_file(dir.path() + "/zrn64fx70.so", read_file(ZRN_FX_LIBRARY));
  write_file(dir.path() + "/zrn64fx70.so.sig", read_file(std::string(ZRN_FX_LIBRARY) + ".sig"));
}

TEST(FxScript, LoadsSigned) {
  TempDir dir;
  install(dir);
  const ScriptRun r = run_in(dir, R"(EXTERNAL zrnfx70
%A = @OK()
EXTERNAL ZRNFX70.DLL
WRITELINE CONSOLE,%A@OK()
)");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "11\r\n");
  EXPECT_EQ(r.exit_code, 0);
}

TEST(FxScript, ChangedLibraryRefused) {
  TempDir dir;
  install(dir);
  std::string lib = read_file(dir.path() + "/zrn64fx70.so");
  lib[lib.size() / 2] = static_cast<char>(lib[lib.size() / 2] ^ 1);
  write_file(dir.path() + "/zrn64fx70.so", lib);
  const ScriptRun r = run_in(dir, "OPTION ERRORTRAP,T\nEXTERNAL zrnfx70\n:T\n"
                                  "WRITELINE CONSOLE,@ERROR(EN)\n");
  EXPECT_EQ(r.out, "28|1\r\n");
}

// A dialog's elements: values and counter readings through @DLGTEXT, positions through
// @DLGPOS with the view's handle (which @WINEXISTS-style window functions resolve), SET, CLEAR,
// REMOVE; a plate painted under the dialog has no view of its own; the debug log names the
// parent's and the content's classes and the hooks set and removed.
TEST(FxScript, DialogElements) {
  TempDir dir;
  install(dir);
  const ScriptRun r = run_in(dir, R"(EXTERNAL zrnfx70
DIALOG CREATE,Main,-1,0,300,200
DIALOG ADD,PLATE,P,0,0,300,200
DIALOG ADD,KNOB,K,10,20,60,60,40,,SCALE
DIALOG ADD,COUNTER,C,80,20,90,30,12
DIALOG SET,K,75
DIALOG SET,C,"-0,5"
WRITELINE CONSOLE,[@DLGTEXT(K)][@DLGTEXT(C)]
WRITELINE CONSOLE,[@DLGPOS(K,TLWH)]
WRITELINE CONSOLE,@DLGPOS(K,I)
WRITELINE CONSOLE,[@DLGPOS(P,I)]
DIALOG CLEAR,K
WRITELINE CONSOLE,[@DLGTEXT(K)]
DIALOG REMOVE,P
DIALOG REMOVE,K
WRITELINE CONSOLE,[@OK()]
)", {{"ZRNFX_DEBUG", "1"}});
  ASSERT_TRUE(r.packed) << r.pack_output;
  // The handle comes as "%" and the unsigned number; the plate's view is none.
  const std::string lead = "[75][999.5]\r\n[10|20|60|60]\r\n%";
  ASSERT_EQ(r.out.substr(0, lead.size()), lead) << r.out << r.err;
  const size_t end = r.out.find("\r\n", lead.size());
  EXPECT_GT(std::stoull(r.out.substr(lead.size(), end - lead.size())), 0u);
  EXPECT_EQ(r.out.substr(end), "\r\n[%0]\r\n[0]\r\n[1]\r\n");
  EXPECT_NE(r.err.find("zrnfx: SETPARENT "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(" -> contenu "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("zrnfx: crochets poses sur "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("zrnfx: crochets retires\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.exit_code, 0);
}

}  // namespace
}  // namespace zrn::fx::test
