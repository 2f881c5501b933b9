// GROUP, LINE and RADIO elements as scripts use them, offscreen: elements placed inside a frame
// become its children and go with it, the values of the three types, their option errors, and a
// RADIO's saved selection coming back in the next run.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// The top-left corner decides: inside a frame made earlier the element becomes its child
// (positions still read relative to the dialog), one pixel outside it stays on the dialog; the
// innermost frame made later wins. REMOVE of the frame takes its elements along.
TEST(DialogFrames, ElementsParentedIntoFramesAndRemovedWithThem) {
  const std::string out = console_of(
      "OPTION ERRORTRAP,E\n"
      "DIALOG CREATE,Main,-1,0,300,250\n"
      "DIALOG ADD,GROUP,G1,10,10,200,120,Outer\n"
      "DIALOG ADD,LINE,L1,60,20,150,60\n"
      "DIALOG ADD,EDIT,E1,30,20,100,20\n"
      "DIALOG ADD,EDIT,E2,9,20,100,20\n"
      "DIALOG ADD,BUTTON,B1,70,30,60,24\n"
      "DIALOG ADD,RADIO,R1,140,10,100,,Pick,a|b\n"
      "DIALOG ADD,BUTTON,B2,150,20,60,24\n"
      "WRITELINE CONSOLE,[@DLGPOS(E1,TL)][@DLGPOS(E2,TL)][@DLGPOS(B1,TL)][@DLGPOS(B2,TL)]\n"
      "DIALOG REMOVE,G1\n"
      "WRITELINE CONSOLE,[@DLGTEXT(E2)][@DLGTEXT(R1)]\n"
      "%X = @DLGTEXT(B1)\n"
      "WRITELINE CONSOLE,not reached\n"
      "EXIT\n"
      ":E\n"
      "WRITELINE CONSOLE,[@ERROR(E)]\n");
  EXPECT_EQ(out, "[30|20][9|20][70|30][150|20]\r\n[][]\r\n[23]\r\n");
}

// Element values: RADIO selects by item text (letter case ignored) and clears; GROUP takes a
// caption but has no value to read or clear; LINE takes nothing.
TEST(DialogFrames, Values) {
  struct Case { const char* label; const char* lines; const char* expected; };
  const Case cases[] = {
      {"radio.created", "", "[Medium][0][72]"},
      {"radio.set", "DIALOG SET,R1,LARGE\n", "[Large][0][72]"},
      {"radio.set_missing", "DIALOG SET,R1,huge\n", "[][0][72]"},
      {"radio.clear", "DIALOG CLEAR,R1\n", "[][0][72]"},
      {"group.set", "DIALOG SET,G1,New\n", "[Medium][0][72]"},
      {"group.get", "%X = @DLGTEXT(G1)\n", "[Medium][23][72]"},
      {"group.clear", "DIALOG CLEAR,G1\n", "[Medium][23][72]"},
      {"line.set", "DIALOG SET,L1,x\n", "[Medium][23][72]"},
      {"line.get", "%X = @DLGTEXT(L1)\n", "[Medium][23][72]"},
  };
  for (const Case& c : cases) {
    const std::string out = console_of(
        std::string("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,300,250\n"
                    "DIALOG ADD,RADIO,R1,10,10,80,,Size,Small|Medium|Large,medium\n"
                    "DIALOG ADD,GROUP,G1,100,10,100,40,Frame\nDIALOG ADD,LINE,L1,150,10,100,2\n") +
        c.lines + ":E\nWRITELINE CONSOLE,[@DLGTEXT(R1)][@ERROR(E)][@DLGPOS(R1,H)]\n");
    EXPECT_EQ(out, std::string(c.expected) + "\r\n") << c.label;
  }
}

// Options: a word that is neither a style nor a cursor is 16 and the element stays; a cursor
// name is taken; COLUMNS reads two characters; an empty item list gives one empty button; a
// height given is kept.
TEST(DialogFrames, OptionsAndErrors) {
  const std::string out = console_of(
      "OPTION ERRORTRAP,E\n"
      "DIALOG CREATE,Main,-1,0,300,250\n"
      "DIALOG ADD,GROUP,G1,10,10,100,40,Frame,,HAND\n"
      "DIALOG ADD,RADIO,R1,60,10,100,50,Cols,a|b|c,,,COLUMNS 2,CLICK\n"
      "DIALOG ADD,RADIO,R2,120,10,100,,Empty,,x\n"
      "WRITELINE CONSOLE,[@ERROR(E)][@DLGPOS(R1,H)][@DLGPOS(R2,H)][@DLGTEXT(R2)]\n"
      "DIALOG ADD,LINE,L1,200,10,100,2,NOSUCH\n"
      "EXIT\n"
      ":E\n"
      "WRITELINE CONSOLE,[@ERROR(E)][@DLGPOS(L1,W)]\n"
      "OPTION ERRORTRAP,F\n"
      "DIALOG ADD,RADIO,R3,220,10,100,,x,a,,,NOSUCH,COLUMNS3\n"
      "EXIT\n"
      ":F\n"
      "WRITELINE CONSOLE,[@ERROR(E)]\n"
      "WRITELINE CONSOLE,[@DLGPOS(R3,H)]\n");
  EXPECT_EQ(out, "[0][50][36][]\r\n[16][100]\r\n[16]\r\n[36]\r\n");
}

// SAVE writes the selection when the dialog goes and reads it back in the next run; a saved text
// that is no item leaves the selection item's choice.
TEST(DialogFrames, RadioSavedOverTwoRuns) {
  for (const char* open : {"", "INIFILE OPEN,@CURDIR()/s.ini\n"}) {
    TempDir home;
    RunOptions o;
    o.env = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/config"}};
    o.cwd = home.path();
    const std::string make = std::string(open) +
        "DIALOG CREATE,Main,40,30,200,150\n"
        "DIALOG ADD,RADIO,R1,10,10,100,,Size,Small|Medium|Large,small,,SAVE Size\n";
    EXPECT_EQ(console_of(make + "WRITELINE CONSOLE,[@DLGTEXT(R1)]\nDIALOG SET,R1,large\n", o), "[Small]\r\n") << open;
    EXPECT_EQ(console_of(make + "WRITELINE CONSOLE,[@DLGTEXT(R1)]\nDIALOG SET,R1,gone\n", o), "[Large]\r\n") << open;
    EXPECT_EQ(console_of(make + "WRITELINE CONSOLE,[@DLGTEXT(R1)]\n", o), "[Small]\r\n") << open;
  }
}

}  // namespace
}  // namespace zrn::test
