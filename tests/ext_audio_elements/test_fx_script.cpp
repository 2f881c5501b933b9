// The shipped extension in a real run: zrnrun verifies the build's signature of zrn64fx70.so
// and loads it with EXTERNAL under either spelling of its name; a changed byte is refused.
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

ScriptRun run_in(const TempDir& dir, const std::string& source) {
  RunOptions o;
  o.cwd = dir.path();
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

}  // namespace
}  // namespace zrn::fx::test
