// ZIP archives from a packed script run as a process: a password archive built, joined to a
// stub, listed and extracted; a plain archive with a zip-slip entry refused with nothing written.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

TEST(ZipScript, BuildSfxListExtract) {
  TempDir data;
  const std::string d = data.path();
  std::filesystem::create_directories(d + "/docs/sub");
  write_file(d + "/docs/a.txt", "alpha");
  write_file(d + "/docs/sub/b.txt", std::string(5000, 'b'));
  write_file(d + "/stub", "#!/bin/sh\nexit 0\n");
  const ScriptRun run = run_script(
      "%Z = @NEW(ZIP," + d + "/s.zip,pw)\n"
      "ZIP ADD,%Z,DIR," + d + "/docs,R\n"
      "ZIP CLOSE,%Z\n"
      "ZIP SFX," + d + "/s.zip," + d + "/stub," + d + "/app.run\n"
      "WRITELINE CONSOLE,[@ZIP(COUNT," + d + "/app.run)][@ZIP(EXISTS," + d + "/app.run,docs/a.txt)]\n"
      "ZIP EXTRACT," + d + "/app.run," + d + "/out,pw\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O]\n"
      "ZIP EXTRACT," + d + "/app.run," + d + "/bad,nope\n"
      "%O = @OK()\n"
      "WRITELINE CONSOLE,[%O][@ZIP(ERROR)]\n");
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out, "[2][1]\r\n[1]\r\n[][Mot de passe ou MAC invalide]\r\n");
  EXPECT_EQ(read_file(d + "/out/docs/a.txt"), "alpha");
  EXPECT_EQ(read_file(d + "/out/docs/sub/b.txt"), std::string(5000, 'b'));
}

TEST(ZipScript, SlipEntryRefused) {
  TempDir data;
  const std::string d = data.path();
  std::filesystem::create_directories(d + "/w/inner");
  write_file(d + "/w/x.txt", "evil");
  // Info-ZIP keeps "../" in names when asked to archive them from a subfolder.
  ASSERT_EQ(std::system(("cd " + d + "/w/inner && zip -q ../../slip.zip ../x.txt").c_str()), 0);
  const ScriptRun run = run_script("ZIP EXTRACT," + d + "/slip.zip," + d + "/t/in\n"
                                   "%O = @OK()\n"
                                   "WRITELINE CONSOLE,[%O][@ZIP(ERROR)]\n");
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.out, "[][Entree refusee (chemin hors du dossier de destination) : ../x.txt]\r\n");
  EXPECT_FALSE(std::filesystem::exists(d + "/t"));
}

}  // namespace
}  // namespace zrn::test
