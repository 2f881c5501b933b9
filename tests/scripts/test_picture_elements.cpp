// The picture and markup elements as scripts make and change them, offscreen: pictures from
// files, from a byte offset and from container resources; DIALOG SET and CLEAR per type; the
// option words and their errors.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// The trap is set before the dialog is created, so an error in a test's own lines jumps to label E
// instead of ending the script there. Main is 400 by 300, and the tests add their elements to it.
constexpr const char* kTrap = "OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,400,300\n";
// The leading line break ends the last test line, so callers may leave theirs open. EXIT keeps a
// script that ran without error from falling into the E handler. A trapped error prints its
// number, and the tests still expect exit code 0.
constexpr const char* kTail = "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n";

// A 2 x 2 picture saved by the script itself: red top-left, the rest white.
constexpr const char* kMakePicture =
    "DIALOG ADD,BITMAP,Src,250,250,0,0\nBITMAP DRAW,Src,CANVAS,2,2,WHITE\nBITMAP DRAW,Src,PIXEL,0,0,RED\n"
    "BITMAP SAVE,Src,pic.bmp\n";

ScriptRun run(const std::string& lines, const RunOptions& options = {}) {
  return run_script(std::string(kTrap) + lines + kTail, options);
}

TEST(PictureElements, LoadingFromFileOffsetAndResource) {
  RunOptions options;
  // A BMP behind 512 bytes of something else, and the same bitmap as a container resource.
  const ScriptRun first = run(std::string(kMakePicture));
  ASSERT_EQ(first.exit_code, 0) << first.err;
  const std::string bmp = first.read_file("pic.bmp");
  // 14 bytes of file header, 40 of info header and two rows of 8 make 70: two 24-bit pixels take 6
  // bytes, padded to a multiple of 4.
  ASSERT_EQ(bmp.size(), 70u);
  options.resources.push_back({"BITMAP", "SPLASH", bmp});
  const ScriptRun s = run(
      std::string(kMakePicture) +
          "DIALOG ADD,BITMAP,B,10,10,0,0,pic.bmp\nWRITELINE CONSOLE,[@BITMAP(B,SIZE)][@DLGPOS(B,WH)][@BITMAP(B,DEPTH)]\n"
          "DIALOG SET,B,nosuch.bmp\n%K = @OK()\nWRITELINE CONSOLE,[%K][@BITMAP(B,SIZE)]\n"
          "DIALOG CLEAR,B\nWRITELINE CONSOLE,[@BITMAP(B,SIZE)][@BITMAP(B,DEPTH)]\n"
          "DIALOG SET,B,#splash.bmp\n%K = @OK()\nWRITELINE CONSOLE,[%K][@BITMAP(B,PIXEL,0,0)]\n"
          "DIALOG ADD,BITMAP,W,10,100,32,32,pic.bmp\nWRITELINE CONSOLE,[@DLGPOS(W,WH)]\n"
          "DIALOG SET,B,#nosuch\n",
      options);
  EXPECT_EQ(s.exit_code, 0) << s.err;
  // Size 0,0 takes the picture's 2 by 2, while W keeps its given 32 by 32. A missing file leaves
  // OK empty and the old picture in place, but a missing resource raises error 37. "#splash.bmp"
  // finds SPLASH, so letter case and extension don't matter.
  EXPECT_EQ(s.out,
            "[2|2][2|2][24]\r\n[][2|2]\r\n[0|0][Unknown]\r\n[1][clRed]\r\n[32|32]\r\nerror [37]\r\n");
}

TEST(PictureElements, PictureAtAByteOffset) {
  const ScriptRun made = run(kMakePicture);
  ASSERT_EQ(made.exit_code, 0) << made.err;
  const std::string padded = std::string(512, 'x') + made.read_file("pic.bmp");
  const std::string dir_file = made.path("padded.bin");
  FILE* f = fopen(dir_file.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fwrite(padded.data(), 1, padded.size(), f);
  // Closing flushes the buffered bytes, which must be on disk before the script process opens the
  // file.
  fclose(f);
  // The "|512" suffix skips the filler and starts reading at the bitmap. The same path without it
  // starts at the x bytes, so that load fails and OK is empty.
  const ScriptRun r = run("DIALOG ADD,BITMAP,B,10,10,0,0\nDIALOG SET,B," + dir_file +
                          "|512\n%K = @OK()\nWRITELINE CONSOLE,[%K][@BITMAP(B,SIZE)][@BITMAP(B,PIXEL,0,0)]\n"
                          "DIALOG SET,B," + dir_file + "\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n");
  EXPECT_EQ(r.out, "[1][2|2][clRed]\r\n[]\r\n");
}

TEST(PictureElements, SetGetClearAndOptions) {
  struct Row {
    const char* label;
    const char* lines;
    const char* expected;
  };
  // Rows that end in an error expect only the trap's line. The failed_picture_keeps_element row
  // sets its own trap F, so it can read the element's size after the error.
  const Row rows[] = {
      {"bitbtn.caption_and_glyph",
       "DIALOG ADD,BITBTN,Go,10,10,40,40,,Start\nWRITELINE CONSOLE,[@DLGTEXT(Go)]\n"
       "DIALOG SET,Go,Again\nWRITELINE CONSOLE,[@DLGTEXT(Go)]\nDIALOG SET,Go,nosuch.bmp\n"
       "%K = @OK()\nWRITELINE CONSOLE,[%K][@DLGTEXT(Go)]",
       "[Start]\r\n[Again]\r\n[][Again]\r\n"},
      {"bitbtn.missing_glyph_is_21", "DIALOG ADD,BITBTN,Go,10,10,40,40,nosuch.bmp,Start", "error [21]\r\n"},
      {"bitbtn.unknown_option", "DIALOG ADD,BITBTN,Go,10,10,40,40,,Start,,FLASHY", "error [16]\r\n"},
      {"bitmap.missing_picture_is_20",
       "DIALOG ADD,BITMAP,B,10,10,32,32,nosuch.bmp", "error [20]\r\n"},
      {"bitmap.failed_picture_keeps_element",
       "OPTION ERRORTRAP,F\nDIALOG ADD,BITMAP,B,10,10,32,32,nosuch.bmp\n:F\nWRITELINE CONSOLE,[@DLGPOS(B,WH)]",
       "[32|32]\r\n"},
      {"bitmap.unknown_option", "DIALOG ADD,BITMAP,B,10,10,32,32,,,SPARKLE", "error [16]\r\n"},
      {"bitmap.no_text", "DIALOG ADD,BITMAP,B,10,10\nWRITELINE CONSOLE,[@DLGTEXT(B)]", "error [23]\r\n"},
      {"shape.set_and_words",
       "DIALOG ADD,SHAPE,S,10,10,50,50,RED,BLACK,,ROUNDRECT,GLOW,CLICK\nDIALOG SET,S,;;CIRCLE\n"
       "WRITELINE CONSOLE,ok",
       "ok\r\n"},
      {"shape.fragment_is_16", "DIALOG ADD,SHAPE,S,10,10,50,50,RED,,,ECT", "error [16]\r\n"},
      {"shape.no_clear", "DIALOG ADD,SHAPE,S,10,10\nDIALOG CLEAR,S", "error [23]\r\n"},
      {"exttext.caption",
       "DIALOG ADD,EXTTEXT,T,10,10,200,20,<b>Hi</b> there,,WHATEVER\nWRITELINE CONSOLE,[@DLGTEXT(T)]\n"
       "DIALOG SET,T,<i>x</i>\nWRITELINE CONSOLE,[@DLGTEXT(T)]\nDIALOG CLEAR,T\nWRITELINE CONSOLE,[@DLGTEXT(T)]",
       "[<b>Hi</b> there]\r\n[<i>x</i>]\r\n[]\r\n"},
  };
  // Each row runs as its own script, so names such as B or S can be reused, and a failing row
  // doesn't stop the later ones.
  for (const Row& row : rows) {
    const ScriptRun r = run(row.lines);
    EXPECT_EQ(r.exit_code, 0) << row.label << r.err;
    EXPECT_EQ(r.out, row.expected) << row.label;
  }
}

}  // namespace
}  // namespace zrn::test
