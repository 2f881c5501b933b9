// JSON documents from a packed script run as a process: built by paths, saved pretty, read back.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

TEST(JsonScript, BuildSaveReload) {
  const ScriptRun run = run_script(
      "%J = @NEW(JSON)\n"
      "JSON SET,%J,app.name,demo\n"
      "JSON SETRAW,%J,app.version,3\n"
      "JSON ADD,%J,app.tags,red\n"
      "JSON SAVEFILE,%J,out.json,PRETTY\n"
      "JSON LOADFILE,%J,out.json\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[@JSON(STRING,%J,)][@JSON(TYPE,%J,app.version)][%Z]\n");
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "[{\"app\":{\"name\":\"demo\",\"version\":3,\"tags\":[\"red\"]}}][number][1]\r\n");
  EXPECT_EQ(run.read_file("out.json"),
            "{\n  \"app\" : {\n    \"name\" : \"demo\",\n    \"version\" : 3,\n    \"tags\" : [\n"
            "      \"red\"\n    ]\n  }\n}\n");
}

}  // namespace
}  // namespace zrn::test
