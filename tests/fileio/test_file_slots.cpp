// File slots as scripts use them, run in-process: @NEW(FILE) modes, WRITE conversions, line and
// block reads with their end-of-file rule, positions, and the errors of each command.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

class FileSlots : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zrnfileio" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
    return (dir / name).string();
  }
  std::string get(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // "$D" in a source stands for the test folder.
  std::string with_dir(std::string source) {
    for (size_t at; (at = source.find("$D")) != std::string::npos;)
      source.replace(at, 2, dir.string());
    return source;
  }
  fs::path dir;
};

struct WriteRow {
  const char* label;
  std::string lines;  // after "%F = @NEW(FILE,$D/out,CREATE)"
  std::string bytes;  // the file afterwards
  int32_t error = 0;
};

// WRITE converts BINARY (FIELDSEP-separated decimals) and HEX (blank-separated) items to one byte
// each, low 8 bits; a final separator adds no item; an empty item or a non-number is error 25
// and nothing is written; a mode not in the word table is error 14; WRITELINE adds CR LF.
TEST_F(FileSlots, WriteConversions) {
  const std::vector<WriteRow> rows = {
      {"binary.three", "WRITE %F,65|66|67,BINARY\n", "ABC"},
      {"binary.final_separator", "WRITE %F,65|66|,BINARY\n", "AB"},
      {"binary.low_bits", "WRITE %F,256|321|-1,BINARY\n", std::string("\0A\xFF", 3)},
      {"hex.three", "WRITE %F,41 42 43,HEX\n", "ABC"},
      {"hex.lower_case", "WRITE %F,ff 0a,hex\n", "\xFF\n"},
      {"plain.unchanged", "WRITE %F,a|b c\n", "a|b c"},
      {"line.crlf", "WRITELINE %F,x\n", "x\r\n"},
      {"binary.empty_text", "WRITE %F,,BINARY\n", "", 25},
      {"hex.two_blanks", "WRITE %F,41  42,HEX\n", "", 25},
      {"binary.not_number", "WRITE %F,65|x,BINARY\n", "", 25},
      {"mode.unknown", "WRITE %F,65,QQ\n", "", 14},
      {"slot.free", "WRITE 2,65\n", "", 43},
      {"slot.outside", "WRITE 9,65\n", "", 43},
      {"slot.empty_name", "WRITE ,65\n", "", 43},
  };
  for (const WriteRow& r : rows) {
    const RunResult res = run(with_dir("%F = @NEW(FILE,$D/out,CREATE)\n" + r.lines));
    EXPECT_EQ(res.errno_value, r.error) << r.label;
    EXPECT_EQ(get("out"), r.bytes) << r.label;
  }
}

struct ReadRow {
  const char* label;
  std::string file;   // contents of $D/in
  std::string lines;  // after "%F = @NEW(FILE,$D/in,READ)"
  std::string out;
  int32_t error = 0;
};

// @READLINE drops CRs, ends at LF and reports the last line without LF with OK false; once the
// end was found every read is empty with OK false, also after SEEKFILE. @READ converts by its
// mode and sets the end only on a read of 0 bytes; @FILEPOS reports the position and the flag.
// WRITELINE sets OK before it reads its text, so @OK() in the text no longer shows a failed read.
TEST_F(FileSlots, Reads) {
  const std::string show = "WRITELINE CONSOLE,[@READLINE(%F)][@OK()]\n";
  const std::vector<ReadRow> rows = {
      {"line.last_without_lf", "a\r\nb", show + show + show + "SEEKFILE %F,START\n" + show,
       "[a][1]\r\n[b][]\r\n[][]\r\n[][]\r\n"},
      {"line.cr_inside_and_eof_mark", "x\ry\nz\x1Aq", show + show + show,
       "[xy][1]\r\n[z][]\r\n[][]\r\n"},
      {"line.latin1_guessed", "caf\xE9\n", show, "[caf\xC3\xA9][1]\r\n"},
      // Lines are read in blocks, but the position ends right behind the LF (or the end mark).
      {"line.position_behind_lf", "ab\r\ncd\nef",
       "%A = @READLINE(%F)\nWRITELINE CONSOLE,[%A][@FILEPOS(%F)][@READ(%F,2)]\n",
       "[ab][4][cd]\r\n"},
      {"line.position_behind_eof_mark", "ab\x1A" "cd",
       "%A = @READLINE(%F)\nWRITELINE CONSOLE,[%A][@FILEPOS(%F)]\n", "[ab][3]\r\n"},
      {"line.longer_than_a_block", std::string(70000, 'x') + "\r\nyz",
       "%A = @READLINE(%F)\nWRITELINE CONSOLE,[@LEN(%A)][@FILEPOS(%F)][@READLINE(%F)]\n",
       "[70000][70002][yz]\r\n"},
      {"block.hex", "ABC", "WRITELINE CONSOLE,[@READ(%F,3,HEX)]\n", "[41 42 43]\r\n"},
      {"block.binary", "ABC", "WRITELINE CONSOLE,[@READ(%F,3,BINARY)]\n", "[65|66|67|]\r\n"},
      {"block.text", "\tbc", "WRITELINE CONSOLE,[@READ(%F,3,TEXT)]\n", "[.bc]\r\n"},
      {"block.raw", "a\tb", "WRITELINE CONSOLE,[@READ(%F,9)][@OK()]\n", "[a\tb][1]\r\n"},
      {"block.end_then_empty", "ab",
       "%A = @READ(%F,2)\n%Z = @OK()\nWRITELINE CONSOLE,[%Z][@FILEPOS(%F,EOF)]\n"
       "%A = @READ(%F,2)\n%Z = @OK()\nWRITELINE CONSOLE,[%A][%Z][@FILEPOS(%F,EOF)]\n",
       "[1][]\r\n[][][1]\r\n"},
      {"filepos.after_three", "ABCDE", "%A = @READ(%F,3)\nWRITELINE CONSOLE,[@FILEPOS(%F)]\n",
       "[3]\r\n"},
      {"seek.number_then_read", "ABCDE", "SEEKFILE %F,3\nWRITELINE CONSOLE,[@READ(%F,5)][@OK()]\n",
       "[DE][1]\r\n"},
      {"seek.end", "ABCDE", "SEEKFILE %F,END\n%Z = @OK()\nWRITELINE CONSOLE,[@FILEPOS(%F)][%Z]\n",
       "[5][1]\r\n"},
      {"seek.beyond_4gib", "a",
       "SEEKFILE %F,5000000000\n%Z = @OK()\nWRITELINE CONSOLE,[@FILEPOS(%F)][%Z]\n",
       "[5000000000][1]\r\n"},
      {"write.presets_ok", "", "%A = @READ(%F,1)\nWRITELINE CONSOLE,[@OK()]\n", "[1]\r\n"},
      {"read.count_zero", "a", "%A = @READ(%F,0)\n", "", 13},
      {"read.count_negative", "a", "%A = @READ(%F,-2)\n", "", 13},
      {"read.count_text", "a", "%A = @READ(%F,x)\n", "", 13},
      {"read.slot_outside", "a", "%A = @READ(9,1)\n", "", 43},
      {"filepos.console", "a", "%A = @FILEPOS(CONSOLE)\n", "", 43},
      {"close.twice", "a", "CLOSEFILE %F\nCLOSEFILE %F\n", "", 43},
      {"close.missing", "a", "CLOSEFILE\n", "", 2},
      {"seek.missing_position", "a", "SEEKFILE %F\n", "", 2},
      {"seek.negative", "a", "SEEKFILE %F,-1\n", "", 14},
      {"seek.word_inside", "a", "SEEKFILE %F,TART\n", "", 14},
  };
  for (const ReadRow& r : rows) {
    put("in", r.file);
    const RunResult res = run(with_dir("%F = @NEW(FILE,$D/in,READ)\n" + r.lines));
    EXPECT_EQ(res.errno_value, r.error) << r.label;
    EXPECT_EQ(res.out, r.out) << r.label;
  }
}

// @NEW(FILE): READ needs an existing file (a failure leaves the slot free), WRITE keeps the
// contents and starts at 0, APPEND starts at the end, CREATE empties; a folder is no file;
// a mode word not at a mode's start is error 14, an empty name gives nothing, slot 9 is error 44.
TEST_F(FileSlots, OpenModes) {
  put("keep", "12345");
  put("app", "ab");
  put("empty_me", "zzz");
  fs::create_directories(dir / "folder");
  const RunResult res = run(with_dir(
      "WRITELINE CONSOLE,[@NEW(FILE,$D/missing,READ)][@OK()]\n"
      "WRITELINE CONSOLE,[@NEW(FILE,$D/folder,READ)][@OK()]\n"
      "WRITELINE CONSOLE,[@NEW(FILE,,READ)]\n"
      "%W = @NEW(FILE,$D/keep,WRITE)\n"
      "WRITE %W,X\n"
      "%A = @NEW(FILE,$D/app,APPEND)\n"
      "WRITELINE CONSOLE,[%W][%A][@FILEPOS(%A)]\n"
      "WRITE %A,c\n"
      "%C = @NEW(FILE,$D/empty_me,CREATE)\n"
      "%N = @NEW(FILE,$D/new,WRITE)\n"
      "WRITE %N,n\n"
      "CLOSEFILE %W\n"
      "WRITELINE CONSOLE,[@NEW(FILE,$D/keep,READ)]\n"
      "%A = @NEW(FILE,$D/keep,A)\n"));
  EXPECT_EQ(res.out, "[][]\r\n[][]\r\n[]\r\n[1][2][2]\r\n[1]\r\n");
  EXPECT_EQ(res.errno_value, 14);
  EXPECT_EQ(get("keep"), "X2345");
  EXPECT_EQ(get("app"), "abc");
  EXPECT_EQ(get("empty_me"), "");
  EXPECT_EQ(get("new"), "n");

  std::string nine;
  for (int i = 0; i < 9; ++i) nine += "%A = @NEW(FILE,$D/f" + std::to_string(i) + ",CREATE)\n";
  EXPECT_EQ(run(with_dir(nine + "WRITELINE CONSOLE,x\n")).errno_value, 44);
}

// A run's open slots are closed at its end and a new run starts with every slot free.
TEST_F(FileSlots, RunEndClosesSlots) {
  put("a", "1");
  run(with_dir("%F = @NEW(FILE,$D/a,READ)\n"));
  const RunResult res = run(with_dir("WRITELINE CONSOLE,[@NEW(FILE,$D/a,READ)]\nWRITE 2,x\n"));
  EXPECT_EQ(res.out, "[1]\r\n");
  EXPECT_EQ(res.errno_value, 43);
}

}  // namespace
}  // namespace zrn::test
