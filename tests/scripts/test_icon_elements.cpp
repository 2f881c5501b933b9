// The task icon, the animated icon and the gradient panel as scripts make and change them,
// offscreen: option words against sizes and error 16, values set through DIALOG SET.
#include <gtest/gtest.h>

#include <string>

#include "tests/controls/acon_builder.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

constexpr const char* kTrap = "OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,400,300\n";
constexpr const char* kTail = "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n";

ScriptRun run(const std::string& lines) { return run_script(std::string(kTrap) + lines + kTail); }

struct AddCase {
  const char* add;       // the DIALOG ADD line after "DIALOG ADD,"
  const char* element;   // its name, whose size is written
  const char* expected;  // "[w|h]", or the error that stopped the script
};

// One script per case: an error stops at the trap, then the size of what was made is read.
void expect_adds(const AddCase* cases, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const AddCase& c = cases[i];
    const ScriptRun r = run(std::string("DIALOG ADD,") + c.add + "\nWRITELINE CONSOLE,[@DLGPOS(" +
                            c.element + ",WH)]\n");
    EXPECT_EQ(r.exit_code, 0) << c.add << r.err;
    EXPECT_EQ(r.out, c.expected) << c.add;
  }
}

TEST(GradientElement, OptionsAndErrors) {
  const AddCase cases[] = {
      {"GRADIENT,G,10,10", "G", "[50|50]\r\n"},
      {"GRADIENT,G,10,10,80,20,RED,BLUE,,TOP", "G", "[80|20]\r\n"},
      {"GRADIENT,G,10,10,80,20,RED,BLUE,,ELLIPTIC,HAND,CLICK", "G", "[80|20]\r\n"},
      {"GRADIENT,G,10,10,80,20,,,,FIT", "G", "[400|300]\r\n"},
      {"GRADIENT,G,10,10,80,20,,,,FITTODIALOG", "G", "[400|300]\r\n"},
      {"GRADIENT,G,10,10,80,20,,,,FITX", "G", "error [16]\r\n"},
      {"GRADIENT,G,10,10,80,20,,,,TTOM", "G", "error [16]\r\n"},
  };
  expect_adds(cases, std::size(cases));
}

TEST(GradientElement, SetFieldsAndRefusedReads) {
  const ScriptRun r = run(
      "DIALOG ADD,GRADIENT,G,10,10,80,20\nDIALOG SET,G,RED;;;\nWRITELINE CONSOLE,[@DLGPOS(G,WH)]\n"
      "DIALOG SET,G,RED;BLUE;LEFTTORIGHT;FIT\nWRITELINE CONSOLE,[@DLGPOS(G,WH)]\n"
      "%T = @DLGTEXT(G)\n");
  EXPECT_EQ(r.out, "[80|20]\r\n[400|300]\r\nerror [23]\r\n");
}

TEST(TaskIconElement, NeverActiveTipKeptBalloonsRefused) {
  const ScriptRun r = run(
      "DIALOG ADD,TASKICON,Tray,,Hello,INFOCLICK,MOUSEOVER\nWRITELINE CONSOLE,[@ERROR()]\n"
      "DIALOG SHOWINFO,Tray,Title,Text,1\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SHOWINFO,Main,Title,Text,1\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SET,Tray,Other tip\nWRITELINE CONSOLE,[@EVENT()]\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[0]\r\n[]\r\n[1]\r\n[]\r\n");
}

TEST(TaskIconElement, OptionsAndErrors) {
  const AddCase cases[] = {
      {"TASKICON,Tray,,tip,GLOW", "Main", "error [16]\r\n"},
      {"TASKICON,9bad,,tip", "Main", "error [23]\r\n"},
      {"TASKICON,Tray,nosuch.ico,tip", "Main", "error [20]\r\n"},
      {"TEXT,Tray,1,1\nDIALOG ADD,TASKICON,Tray,,tip", "Main", "error [21]\r\n"},
  };
  expect_adds(cases, std::size(cases));
  EXPECT_EQ(run("DIALOG ADD,TASKICON,Tray,,tip\n%T = @DLGTEXT(Tray)\n").out, "error [23]\r\n");
}

// Animation files (of ordinary 32 x 32 frames in 32-bit colour) and resources that load, end
// early or hold an oversized frame: a failed load
// in DIALOG ADD is error 21 with the element kept (its size read after the trap), in DIALOG SET it answers OK false, and the
// process carries on either way.
TEST(AniIconElement, GoodTruncatedAndOversizedFiles) {
  TempDir files;
  AconSpec frames;
  frames.icons = {icon_32bit(0xFF0000), icon_32bit(0x0000FF)};
  const std::string good = make_acon(frames);
  AconSpec big;
  big.icons = {std::string((1 << 20) + 2, '\0')};  // a frame far larger than any icon
  write_file(files.path() + "/spin.ani", good);
  write_file(files.path() + "/short.ani", good.substr(0, good.size() - 100));
  write_file(files.path() + "/big.ani", make_acon(big));
  const std::string at = files.path() + "/";
  const ScriptRun r = run_script(
      std::string(kTrap) + "DIALOG ADD,ANIICON,A,10,10,,," + at + "spin.ani\n" +
      "WRITELINE CONSOLE,[@DLGPOS(A,WH)]\n"
      "DIALOG SET,A," + at + "short.ani\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SET,A," + at + "big.ani\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SET,A," + at + "spin.ani\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SET,A,#spin\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG ADD,ANIICON,B,10,50,40,40," + at + "big.ani\n" + kTail +
      "WRITELINE CONSOLE,[@DLGPOS(B,WH)]\n",
      [&] {
        RunOptions o;
        o.resources = {{"ANIICON", "SPIN", good}};
        return o;
      }());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "[32|32]\r\n[]\r\n[]\r\n[1]\r\n[1]\r\nerror [21]\r\n[40|40]\r\n");
}

TEST(AniIconElement, OptionsAndErrors) {
  const AddCase cases[] = {
      {"ANIICON,A,10,10,40,30,,,C", "A", "[40|30]\r\n"},
      {"ANIICON,A,10,10,40,30,,,CLICK,TRANSP,HAND", "A", "[40|30]\r\n"},
      {"ANIICON,A,10,10,40,30,,,LICK", "A", "error [16]\r\n"},
      {"ANIICON,A,10,10,40,30,,,ARENT", "A", "error [16]\r\n"},
      {"ANIICON,A,10,10,,,nosuch.ani", "A", "error [21]\r\n"},
  };
  expect_adds(cases, std::size(cases));
}

}  // namespace
}  // namespace zrn::test
