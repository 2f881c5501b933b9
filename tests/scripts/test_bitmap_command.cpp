// The BITMAP command and @BITMAP as scripts use them, offscreen: drawing read back pixel by
// pixel, canvas state kept between commands, the saved BMP file byte for byte, and the errors.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// One table entry, run as its own script in a fresh process, so a canvas or drawing state left by
// one row never reaches the next. The label appears only in failure messages.
struct Row {
  const char* label;
  const char* lines;     // after DIALOG CREATE and a 100 x 50 BITMAP B filled white
  // Compared with the whole of standard output, including the \r\n that ends each WRITELINE, so an
  // extra or missing line fails the row.
  const char* expected;  // console output
};

// The trap is set first, so an error in the set-up itself also ends at label E. Btn is there as an
// element that is not a bitmap, for the rows that expect error 42.
constexpr const char* kPrelude =
    "OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,400,300\nDIALOG ADD,BITMAP,B,0,0,32,32\n"
    "DIALOG ADD,BUTTON,Btn,200,200\nBITMAP DRAW,B,CANVAS,100,50,WHITE\n";

// A trapped error jumps to E, skips the rest of the row's lines and prints its number; EXIT keeps
// a script without errors from running into that handler. In canvas.negative the WRITELINE after
// the bad command therefore never prints. The newline before EXIT lets `lines` end without one.
ScriptRun run_rows_script(const std::string& lines, const RunOptions& options = {}) {
  return run_script(std::string(kPrelude) + lines + "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n",
                    options);
}

void run_rows(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const ScriptRun r = run_rows_script(rows[i].lines);
    // Rows that expect an error need exit code 0 too, because the trap has handled it.
    EXPECT_EQ(r.exit_code, 0) << rows[i].label << r.err;
    EXPECT_EQ(r.out, rows[i].expected) << rows[i].label;
  }
}

// The coordinates are turned into text and joined to the neighbouring string literals: PIX(5, 5)
// becomes "[@BITMAP(B,PIXEL,5,5)]". They must be plain numbers, since a C++ variable would put its
// name into the script.
#define PIX(x, y) "[@BITMAP(B,PIXEL," #x "," #y ")]"

TEST(BitmapCommand, DrawingReadsBack) {
  // The sampled pixels sit on both sides of an edge. In the line row, width 3 around y=10 covers 9
  // to 11; the one-pixel INVERSE turns y=10 white and leaves y=9 black, while y=31 is black only
  // if the second line kept width 3. In the fill row, the fills starting outside paint nothing, as
  // (70,5) stays white, yet their LIME fills the next box. The text row counts black pixels on a
  // two-pixel grid and needs more than 5, so it depends on no exact glyph shape.
  const Row rows[] = {
      {"canvas.sizes_element_and_fills",
       "BITMAP DRAW,B,CANVAS,60,20,RED\nWRITELINE CONSOLE,[@BITMAP(B,SIZE)]" PIX(5, 5) PIX(59, 19)
       "[@DLGPOS(B,WH)]",
       "[60|20][clRed][clRed][60|20]\r\n"},
      {"box.border_and_fill",
       "BITMAP DRAW,B,BOX,10,10,40,40,BLACK,YELLOW,2\nWRITELINE CONSOLE," PIX(10, 10) PIX(13, 13) PIX(25, 25)
       PIX(45, 45),
       "[clBlack][clYellow][clYellow][clWhite]\r\n"},
      {"box.clear_keeps_inside",
       "BITMAP DRAW,B,CANVAS,100,50,BLUE\nBITMAP DRAW,B,BOX,10,10,40,40,BLACK,YELLOW,1,CLEAR\n"
       "WRITELINE CONSOLE," PIX(10, 10) PIX(25, 25),
       "[clBlack][clBlue]\r\n"},
      // The fill colour of FILL stays for the next box drawn without one.
      {"fill.inside_border_only_and_state_kept",
       "BITMAP DRAW,B,BOX,0,0,50,50,BLACK,WHITE,1\nBITMAP DRAW,B,FILL,10,10,BLUE\n"
       "BITMAP DRAW,B,FILL,500,5,LIME\nBITMAP DRAW,B,FILL,-5,5,LIME\n"
       "BITMAP DRAW,B,BOX,60,10,90,40,BLACK\n"
       "WRITELINE CONSOLE," PIX(10, 10) PIX(48, 48) PIX(0, 0) PIX(70, 5) PIX(75, 25),
       "[clBlue][clBlue][clBlack][clWhite][clLime]\r\n"},
      // A fill that runs over the whole bitmap needs no deep recursion.
      {"fill.large_area",
       "BITMAP DRAW,B,CANVAS,2000,2000,WHITE\nBITMAP DRAW,B,LINE,0,0,2000,2000,BLACK\n"
       "BITMAP DRAW,B,FILL,1999,0,RED\nWRITELINE CONSOLE," PIX(1999, 0) PIX(0, 1999) PIX(1000, 1000),
       "[clRed][clWhite][clBlack]\r\n"},
      {"line.inverse_and_width_kept",
       "BITMAP DRAW,B,LINE,0,10,99,10,BLACK,3\nBITMAP DRAW,B,LINE,0,30,99,30\n"
       "BITMAP DRAW,B,LINE,0,10,99,10,,1,INVERSE\n"
       "WRITELINE CONSOLE," PIX(20, 10) PIX(20, 9) PIX(20, 31) PIX(20, 40),
       "[clWhite][clBlack][clBlack][clWhite]\r\n"},
      {"rbox.corners_16",
       "BITMAP DRAW,B,RBOX,0,0,60,40,BLACK,RED\nWRITELINE CONSOLE," PIX(1, 1) PIX(30, 20) PIX(8, 0),
       "[clWhite][clRed][clBlack]\r\n"},
      {"ellipse",
       "BITMAP DRAW,B,ELLIPSE,0,0,40,40,BLACK,LIME\nWRITELINE CONSOLE," PIX(1, 1) PIX(20, 20),
       "[clWhite][clLime]\r\n"},
      // Outside the bitmap a pixel is neither drawn nor read.
      {"pixel.bounds",
       "BITMAP DRAW,B,PIXEL,3,4,RED\nBITMAP DRAW,B,PIXEL,200,200,RED\nBITMAP DRAW,B,PIXEL,-1,0,RED\n"
       "WRITELINE CONSOLE," PIX(3, 4) "[@OK()]" PIX(200, 5) "[@OK()]" PIX(-1, 0) "[@OK()]",
       "[clRed][1][][][][]\r\n"},
      {"text.draws_in_colour",
       "BITMAP DRAW,B,CANVAS,100,50,WHITE\nBITMAP DRAW,B,TEXT,2,2,@chr(35)@chr(35)@chr(35),,30,B,BLACK,WHITE\n"
       "%C = 0\n%Y = 2\nREPEAT\n%X = 2\nREPEAT\n"
       "IF @equal(@BITMAP(B,PIXEL,%X,%Y),clBlack)\n%C = @succ(%C)\nEND\n"
       "%X = @sum(%X,2)\nUNTIL @greater(%X,60)\n%Y = @sum(%Y,2)\nUNTIL @greater(%Y,40)\n"
       "IF @greater(%C,5)\nWRITELINE CONSOLE,drawn\nEND",
       "drawn\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// Measuring with other fonts leaves the element's own font; a style drawn with TEXT stays.
TEST(BitmapCommand, TextExtents) {
  // Extents depend on the installed fonts, so the scripts compare them with each other and print a
  // word when the comparison holds; a failed one shows as a missing line.
  const Row rows[] = {
      {"text.empty", "WRITELINE CONSOLE,[@BITMAP(B,TEXT,)]", "[0|0]\r\n"},
      {"text.restored",
       "%A = @BITMAP(B,TEXT,Hello)\n%B = @BITMAP(B,TEXT,Hello,,40,BI)\n%C = @BITMAP(B,TEXT,Hello)\n"
       "IF @equal(%A,%C)\nWRITELINE CONSOLE,same\nEND\nIF @not(@equal(%A,%B))\nWRITELINE CONSOLE,other\nEND",
       "same\r\nother\r\n"},
      {"text.draw_font_kept",
       "%A = @BITMAP(B,TEXT,Hello)\nBITMAP DRAW,B,TEXT,0,0,Hi,,40,B\n%B = @BITMAP(B,TEXT,Hello)\n"
       "BITMAP DRAW,B,TEXT,0,0,Hi\n%C = @BITMAP(B,TEXT,Hello)\n"
       "IF @equal(%B,%C)\nWRITELINE CONSOLE,kept\nEND\nIF @not(@equal(%A,%B))\nWRITELINE CONSOLE,grown\nEND",
       "kept\r\ngrown\r\n"},
  };
  run_rows(rows, std::size(rows));
}

TEST(BitmapCommand, ErrorTable) {
  // canvas.huge_keeps_element moves the trap to its own label F, so the script goes on after the
  // refused size and can show that the canvas is still 100 x 50. invalid_name raises no error at
  // all, unlike the well-formed but unknown name in no_such.
  const Row rows[] = {
      {"draw.unknown_sub", "BITMAP DRAW,B,CIRCLE", "error [14]\r\n"},
      {"verb.unknown", "BITMAP PAINT,B", "error [14]\r\n"},
      {"verb.missing", "BITMAP", "error [2]\r\n"},
      {"element.missing", "BITMAP DRAW", "error [2]\r\n"},
      {"text.missing", "BITMAP DRAW,B,TEXT,1,1", "error [2]\r\n"},
      {"save.file_missing", "BITMAP SAVE,B", "error [2]\r\n"},
      {"not_bitmap", "BITMAP SAVE,Btn,x.bmp", "error [42]\r\n"},
      {"no_such", "BITMAP DRAW,Nope,CANVAS,1,1", "error [23]\r\n"},
      {"invalid_name", "BITMAP DRAW,1X,CANVAS\nWRITELINE CONSOLE,quiet", "quiet\r\n"},
      {"canvas.negative", "BITMAP DRAW,B,CANVAS,-1,10\nWRITELINE CONSOLE,x", "error [31]\r\n"},
      {"canvas.huge", "BITMAP DRAW,B,CANVAS,100000,100000", "error [31]\r\n"},
      {"canvas.huge_keeps_element",
       "OPTION ERRORTRAP,F\nBITMAP DRAW,B,CANVAS,100000,100000\n:F\nWRITELINE CONSOLE,[@BITMAP(B,SIZE)]",
       "[100|50]\r\n"},
      {"copy.negative_region", "BITMAP COPY,B,0,0,-5,10", "error [31]\r\n"},
      {"save.huge_region", "BITMAP SAVE,B,x.bmp,0,0,100000,100000", "error [31]\r\n"},
      {"fn.unknown_op", "%X = @BITMAP(B,X)", "error [13]\r\n"},
      {"fn.missing_op", "%X = @BITMAP(B)", "error [11]\r\n"},
      {"fn.no_such", "%X = @BITMAP(Nope,SIZE)", "error [23]\r\n"},
      {"fn.not_bitmap", "%X = @BITMAP(Btn,SIZE)", "error [42]\r\n"},
      // "P" first occurs inside DEPTH, so PIXEL has no one-letter form.
      {"fn.p_is_no_pixel", "%X = @BITMAP(B,P,0,0)", "error [13]\r\n"},
      {"fn.short_words", "WRITELINE CONSOLE,[@BITMAP(B,S)][@BITMAP(B,D)][@BITMAP(B,PIXEL,0,0)]",
       "[100|50][Unknown][clWhite]\r\n"},
  };
  run_rows(rows, std::size(rows));
  // These run without the prelude because it creates a dialog; with none open, the otherwise valid
  // command and function both give error 22.
  for (const char* line : {"BITMAP DRAW,B,CANVAS,1,1", "%X = @BITMAP(B,SIZE)"}) {
    const ScriptRun r =
        run_script(std::string("OPTION ERRORTRAP,E\n") + line + "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n");
    EXPECT_EQ(r.out, "error [22]\r\n") << line;
  }
}

// SAVE writes an uncompressed 24-bit bottom-up BMP whatever the name, rows padded to 4 bytes;
// loading it back gives a picture of depth 24 of the same pixels.
TEST(BitmapCommand, SaveWritesBmpByteForByte) {
  // The order matters: C loads out.png before the lime pixel is drawn, and the second save then
  // replaces that file, so the file check below sees lime at (1,1). part.bmp is saved earlier and
  // keeps white there.
  const ScriptRun r = run_rows_script(
      "BITMAP DRAW,B,CANVAS,3,2,WHITE\nBITMAP DRAW,B,PIXEL,0,0,RED\nBITMAP DRAW,B,PIXEL,2,1,BLUE\n"
      "BITMAP SAVE,B,out.png\nBITMAP SAVE,B,part.bmp,1,0,2,2\n"
      "DIALOG ADD,BITMAP,C,100,0,0,0,out.png\n"
      "WRITELINE CONSOLE,[@BITMAP(C,SIZE)][@BITMAP(C,DEPTH)][@BITMAP(C,PIXEL,0,0)][@BITMAP(C,PIXEL,2,1)]\n"
      "BITMAP DRAW,B,PIXEL,1,1,LIME\nBITMAP SAVE,B,out.png\n");
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[3|2][24][clRed][clBlue]\r\n");
  // Reads the files independently of the runtime. Pixels are stored blue, green, red, so red is
  // 0,0,255. A row of 3 pixels takes 9 bytes and is padded to 12, one of 2 pixels takes 6 and is
  // padded to 8. A failed assert ends the script before it prints ok.
  const std::string check = R"PY(
import struct, sys
def rows(path):
    b = open(path, 'rb').read()
    assert b[:2] == b'BM', b[:2]
    size, _, offset = struct.unpack('<IIL', b[2:14])
    hsize, w, h, planes, bpp, comp, isize = struct.unpack('<IiiHHII', b[14:38])
    assert size == len(b) and offset == 54 and hsize == 40 and planes == 1 and bpp == 24 and comp == 0
    stride = (w * 3 + 3) & ~3
    assert isize == stride * h and len(b) == 54 + stride * h
    return w, h, [b[54 + stride * y: 54 + stride * (y + 1)] for y in range(h)]
w, h, r = rows(sys.argv[1] + '/out.png')
assert (w, h) == (3, 2)
# bottom row first: (0,1) white, (1,1) lime, (2,1) blue; then the top row: red, white, white
assert r[0] == bytes([255,255,255, 0,255,0, 255,0,0, 0,0,0]), r[0]
assert r[1] == bytes([0,0,255, 255,255,255, 255,255,255, 0,0,0]), r[1]
w, h, r = rows(sys.argv[1] + '/part.bmp')
assert (w, h) == (2, 2)
assert r[0] == bytes([255,255,255, 255,0,0, 0,0]) and r[1] == bytes([255,255,255, 255,255,255, 0,0])
print('ok')
)PY";
  // The script goes into the run's temporary folder, which exists only as long as a copy of `r`
  // does, so `r` must outlive the Python process.
  const std::string py = r.path("check.py");
  FILE* f = fopen(py.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs(check.c_str(), f);
  // Closing flushes the text to disk, which must happen before Python opens the file.
  fclose(f);
  // Standard error is merged in so that a failed assert's traceback shows up in the comparison
  // below.
  const std::string cmd = "python3 " + py + " " + r.dir + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096] = {};
  const size_t n = fread(buf, 1, sizeof buf - 1, p);
  pclose(p);
  EXPECT_EQ(std::string(buf, n), "ok\n");
}

// A failed save keeps the old file whole.
TEST(BitmapCommand, FailedSaveKeepsOldFile) {
  // The second save names the same file with a negative region and is refused with error 31.
  const ScriptRun r = run_rows_script(
      "BITMAP SAVE,B,keep.bmp\nBITMAP SAVE,B,keep.bmp,0,0,-1,-1");
  EXPECT_EQ(r.out, "error [31]\r\n");
  // A row of 100 pixels is 300 bytes, already a multiple of 4, so 50 rows and the 54-byte header
  // make 15054. A missing file reads as empty and fails as well.
  EXPECT_EQ(r.read_file("keep.bmp").size(), 54u + 300u * 50u);
}

TEST(BitmapCommand, CopyPasteAndLoad) {
  // Pasting the 10 x 10 copy at 5,7 grows the empty C to 15 x 17, and the red pixel from 2,3 lands
  // on 7,10. The later LOAD leaves that size as it is.
  const ScriptRun r = run_rows_script(
      "DIALOG ADD,BITMAP,C,100,0,50,50\n"
      // Text on the clipboard: nothing pasted, no error.
      "CLIPBOARD SET,hello\nBITMAP PASTE,C\nWRITELINE CONSOLE,[@BITMAP(C,SIZE)]\n"
      "BITMAP DRAW,B,PIXEL,2,3,RED\nBITMAP COPY,B,0,0,10,10\nBITMAP PASTE,C,5,7\n"
      "WRITELINE CONSOLE,[@BITMAP(C,SIZE)][@BITMAP(C,PIXEL,7,10)]\n"
      "BITMAP SAVE,B,src.bmp\nBITMAP LOAD,C,src.bmp,0,0,20,20\nBITMAP LOAD,C,nosuch.bmp\n"
      "WRITELINE CONSOLE,[@BITMAP(C,SIZE)][@BITMAP(C,PIXEL,10,10)]");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // No error line at the end also shows that loading nosuch.bmp does not trigger the trap.
  EXPECT_EQ(r.out, "[0|0]\r\n[15|17][clRed]\r\n[15|17][clWhite]\r\n");
}

}  // namespace
}  // namespace zrn::test
