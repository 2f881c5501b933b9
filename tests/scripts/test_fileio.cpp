// File input and output from a packed application run as a process: the console both ways,
// container resources copied into files, and a file written and read back under another case.
#include <gtest/gtest.h>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// The console writes standard output unbuffered and in order; @READLINE takes lines (CR dropped,
// a last line without LF ends with OK false), @READ the bytes a read gives; once a read found
// nothing, console reads stay empty until an operation succeeds again.
TEST(FileioScript, Console) {
  RunOptions o;
  o.stdin_data = "first\r\nsecond\nrest";
  const ScriptRun run = run_script(
      "WRITE CONSOLE,a\n"
      "WRITE CONSOLE,66|67,BINARY\n"
      "WRITELINE CONSOLE,\n"
      "WRITELINE CONSOLE,[@READLINE(CONSOLE)][@OK()]\n"
      "WRITELINE CONSOLE,[@READ(CONSOLE,4,HEX)][@OK()]\n"
      "WRITELINE CONSOLE,[@READLINE(CONSOLE)][@OK()]\n"
      "WRITELINE CONSOLE,[@READLINE(CONSOLE)][@OK()]\n"
      "WRITELINE CONSOLE,[@READ(CONSOLE,10)][@OK()]\n",
      o);
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            "aBC\r\n[first][1]\r\n[73 65 63 6F][1]\r\n[nd][1]\r\n[rest][]\r\n[][]\r\n");
}

// WRITE RESOURCE copies a container resource byte for byte (type and name in any case); an
// empty name does nothing and leaves OK true; a target that cannot be written clears OK; an absent
// resource is error 37 and creates nothing.
TEST(FileioScript, Resources) {
  const std::string blob("\x00\x01zrn\xFF\r\n", 8);
  RunOptions o;
  o.resources = {{"RCDATA", "blob", blob}};
  const ScriptRun run = run_script(
      "WRITE RESOURCE,rcdata,BLOB,out.bin\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]\n"
      "WRITE RESOURCE,RCDATA,,x.bin\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]\n"
      "WRITE RESOURCE,RCDATA,blob,no/such/folder/x.bin\n"
      "%Z = @OK()\n"
      "WRITELINE CONSOLE,[%Z]\n"
      "WRITE RESOURCE,RCDATA,missing,y.bin\n",
      o);
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "[1]\r\n[1]\r\n[]\r\n");
  EXPECT_EQ(run.read_file("out.bin"), blob);
  EXPECT_NE(run.err.find("Cannot load resource"), std::string::npos) << run.err;
  EXPECT_FALSE(run.file_exists("x.bin"));
  EXPECT_FALSE(run.file_exists("y.bin"));
}

// A file made through one slot is found again under another letter case and read line by line.
TEST(FileioScript, FileRoundTrip) {
  const ScriptRun run = run_script(
      "%F = @NEW(FILE,Notes.txt,CREATE)\n"
      "WRITELINE %F,one\n"
      "WRITE %F,two\n"
      "CLOSEFILE %F\n"
      "%F = @NEW(FILE,NOTES.TXT,READ)\n"
      "WRITELINE CONSOLE,[%F][@READLINE(%F)][@READLINE(%F)][@OK()][@FILEPOS(%F,EOF)]\n");
  ASSERT_TRUE(run.packed) << run.pack_output;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "[1][one][two][][1]\r\n");
  EXPECT_EQ(run.read_file("Notes.txt"), "one\r\ntwo");
}

}  // namespace
}  // namespace zrn::test
