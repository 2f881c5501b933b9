// DIALOG as scripts use it, offscreen: the verb table and its errors, SELECT, styles, scaling,
// default sizes, teardown and renumbering, CLOSE events, SHOW and the saved values and positions
// that a second run reads back.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

// Every verb but CREATE needs a dialog (22, even for a word that is no verb); with one, a word at
// no verb's position is 14; prefixes act as the verb where the word first occurs.
TEST(DialogScripts, VerbTableAndErrors) {
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG NOSUCH\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n"),
            "[22]\r\n");
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100\nDIALOG NOSUCH\nEXIT\n"
                       ":E\nWRITELINE CONSOLE,[@ERROR(E)]\n"),
            "[14]\r\n");
  EXPECT_EQ(console_of("DIALOG CREATE,Main,-1,0,200,100\nDIALOG CREATE,Two,-1,0,200,100\n"
                       "DIALOG SEL,0\nWRITELINE CONSOLE,[@DLGTEXT()]\nDIALOG TIT,New\n"
                       "WRITELINE CONSOLE,[@DLGTEXT()]\n"),
            "[Main]\r\n[New]\r\n");
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100\nDIALOG SET,,grey\nEXIT\n"
                       ":E\nWRITELINE CONSOLE,[@ERROR(E)]\n"),
            "[23]\r\n");
}

// SELECT by number, caption, class and handle; a miss keeps the current dialog and clears OK.
TEST(DialogScripts, SelectForms) {
  const std::string out = console_of(
      "DIALOG CREATE,Main,-1,0,200,100\n"
      "DIALOG CREATE,Tools,-1,0,200,100,CLASS Myclass\n"
      "DIALOG CREATE,Third,-1,0,200,100\n"
      "DIALOG SELECT,main\nWRITELINE CONSOLE,[@DLGTEXT()][@OK()]\n"
      "DIALOG SELECT,#MYCLASS\nWRITELINE CONSOLE,[@DLGTEXT()][@OK()]\n"
      "DIALOG SELECT,5\n%K = @OK()\nWRITELINE CONSOLE,[@DLGTEXT()][%K]\n"
      "%H = @WINEXISTS(Third)\nDIALOG SELECT,%H\nWRITELINE CONSOLE,[@DLGTEXT()][@OK()]\n"
      "DIALOG SELECT,0\n"
      "DIALOG SELECT,nobody\n%K = @OK()\nWRITELINE CONSOLE,[@DLGTEXT()][%K]\n");
  EXPECT_EQ(out, "[Main][1]\r\n[Tools][1]\r\n[Tools][]\r\n[Third][1]\r\n[Main][]\r\n");
}

// Style words: prefixes of a style act as it, fragments inside one are 14, a bad colour is 16;
// both errors leave the dialog made. Client sizes follow the scale.
TEST(DialogScripts, StylesAndScaling) {
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100,SMALL,RESIZABLE\n"
                       "WRITELINE CONSOLE,[@DLGPOS(,WH)]\nDIALOG CREATE,Two,-1,0,200,100,CAP\nEXIT\n"
                       ":E\nWRITELINE CONSOLE,[@ERROR(E)][@DLGTEXT()]\n"),
            "[200|100]\r\n[14][Two]\r\n");
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100,COLOR NOSUCH\nEXIT\n"
                       ":E\nWRITELINE CONSOLE,[@ERROR(E)][@DLGTEXT()]\n"),
            "[16][Main]\r\n");
  // 96 dpi with a design resolution of 48: every design unit is two pixels, and reading back
  // unscales; a button's default size applies before scaling.
  EXPECT_EQ(console_of("OPTION SCALE,48\nDIALOG CREATE,Main,-1,0,100,50\n"
                       "DIALOG ADD,BUTTON,B1\nDIALOG ADD,EDIT,E1,40,5\n"
                       "WRITELINE CONSOLE,[@DLGPOS(,WH)][@DLGPOS(B1,TLWH)][@DLGPOS(E1,TLW)]\n"
                       "WRITELINE CONSOLE,[@WINPOS(~B1,WH)]\n"),
            "[100|50][10|10|64|24][40|5|180]\r\n[128|48]\r\n");
  EXPECT_EQ(console_of("DIALOG CREATE,Main,-1,0,100,50\nDIALOG ADD,BUTTON,B1\n"
                       "WRITELINE CONSOLE,[@DLGPOS(B1,TLWH)][@DLGTEXT(B1)]\n"),
            "[10|10|64|24][B1]\r\n");
}

// Names: not an identifier is 23, a name in use (any case) 21, an unknown type or a fragment
// inside a type word 14, DDEITEM 21; nothing is added then. REMOVE takes the element away, and
// a second REMOVE of it is 23.
TEST(DialogScripts, ElementNamesAndRemoval) {
  struct Case { const char* label; const char* line; const char* expected; };
  const Case cases[] = {
      {"name.not_identifier", "DIALOG ADD,EDIT,1ABC", "[23][80]"},
      {"name.in_use", "DIALOG ADD,BUTTON,ok", "[21][80]"},
      {"type.fragment", "DIALOG ADD,TYLE,X", "[14][80]"},
      {"type.ddeitem", "DIALOG ADD,DDEITEM,X", "[21][80]"},
      {"remove.twice", "DIALOG REMOVE,OK\nDIALOG REMOVE,OK", "[23][0]"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100\n"
                                           "DIALOG ADD,BUTTON,OK,10,10,80,24,Fine\n") +
                               c.line + "\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)][@DLGPOS(OK,W)]\n";
    EXPECT_EQ(console_of(script), std::string(c.expected) + "\r\n") << c.label;
  }
}

// Regression: a NUL inside an evaluated parameter once split it into two items, shifting every
// later one (the hint became an option, error 16); the parameter is cut at the NUL instead.
TEST(DialogScripts, NulInsideParameterStaysOneItem) {
  EXPECT_EQ(console_of("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100\n"
                       "DIALOG ADD,BUTTON,B1,10,10,80,24,A@CHR(0)B,tip\n"
                       "WRITELINE CONSOLE,[@DLGTEXT(B1)]\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n"),
            "[A]\r\n");
}

// CLOSE: a second dialog refuses the user's close until DIALOG CLOSE; teardown renumbers the
// later dialogs and makes dialog 0 current; the event keeps the number it was queued with.
TEST(DialogScripts, TeardownRenumbersAndQueuesClose) {
  const std::string out = console_of(
      "DIALOG CREATE,Main,-1,0,200,100\nDIALOG CREATE,Two,-1,0,200,100\n"
      "DIALOG CREATE,Three,-1,0,200,100\n"
      "DIALOG SELECT,1\nDIALOG CLOSE\n"
      "WRITELINE CONSOLE,[@DLGTEXT()][@EVENT(D)][@EVENT()]\n"
      "DIALOG SELECT,1\nWRITELINE CONSOLE,[@DLGTEXT()]\n"
      "DIALOG SELECT,2\n%K = @OK()\nWRITELINE CONSOLE,[%K]\n"
      "DIALOG SELECT,0\nDIALOG CLOSE\nDIALOG CLOSE\n"
      "WRITELINE CONSOLE,[@DLGTEXT()][@EVENT()][@EVENT()]\n");
  // Dialog 0 stays after its CLOSE; the repeated CLOSE is dropped as the newest event's name.
  EXPECT_EQ(out, "[Main][CLOSE|1][]\r\n[Three]\r\n[]\r\n[Main][CLOSE][]\r\n");
}

// The newest-name rule looks at the newest event whichever dialog queued it: dialog 0's CLOSE is
// dropped after dialog 1's, and a consumed event suppresses nothing.
TEST(DialogScripts, NewestNameRuleAcrossDialogs) {
  EXPECT_EQ(console_of("DIALOG CREATE,Main,-1,0,200,100\nDIALOG CREATE,Two,-1,0,200,100\n"
                       "DIALOG CLOSE\nDIALOG SELECT,0\nDIALOG CLOSE\n"
                       "WRITELINE CONSOLE,[@EVENT(D)][@EVENT(D)]\n"
                       "DIALOG CLOSE\nWRITELINE CONSOLE,[@EVENT(D)]\n"),
            "[CLOSE|1][]\r\n[CLOSE|0]\r\n");
}

// SHOW empties the queue first; SHOWMODAL with nobody to answer ends at once as a user close.
TEST(DialogScripts, ShowEmptiesQueueAndModalEnds) {
  const ScriptRun r = run_script(
      "DIALOG CREATE,Main,-1,0,200,100\nDIALOG CREATE,Box,-1,0,100,50\n"
      "DIALOG SELECT,0\nDIALOG CLOSE\nDIALOG SHOW\nWRITELINE CONSOLE,[@EVENT()]\n"
      "DIALOG SELECT,1\nDIALOG SHOWMODAL\n"
      "WRITELINE CONSOLE,[@EVENT()][@DLGTEXT()][@WINEXISTS(Box)]\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out.rfind("[]\r\n[CLOSE][Box][%", 0), 0u) << r.out << r.err;
  EXPECT_NE(r.err.find("Box: modal dialog closed at once"), std::string::npos) << r.err;
}

// Saved values of elements made with SAVE and SAVEPOS positions come back in the next run, in
// each settings store. The same home folder serves both runs.
TEST(DialogScripts, SavedValuesOverTwoRuns) {
  struct Case { const char* label; const char* open; };
  const Case cases[] = {
      {"registry", ""},
      {"ini", "INIFILE OPEN,@CURDIR()/s.ini\n"},
      {"xml", "INIFILE OPEN,@CURDIR()/s.xml,XML\n"},
  };
  for (const Case& c : cases) {
    TempDir home;
    RunOptions o;
    o.env = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/config"}};
    o.cwd = home.path();
    const std::string first = std::string(c.open) +
        "DIALOG CREATE,Main,40,30,200,100,SAVEPOS Main\nDIALOG ADD,EDIT,Name1,10,10,100,20,start,,SAVE\n"
        "WRITELINE CONSOLE,[@DLGTEXT(Name1)]\nDIALOG SET,Name1,kept\nDIALOG SHOW\n"
        "DIALOG SETPOS,,120,140\n";
    EXPECT_EQ(console_of(first, o), "[start]\r\n") << c.label;
    const std::string second = std::string(c.open) +
        "DIALOG CREATE,Main,40,30,200,100,SAVEPOS Main\nDIALOG ADD,EDIT,Name1,10,10,100,20,start,,SAVE\n"
        "DIALOG SHOW\nWRITELINE CONSOLE,[@DLGTEXT(Name1)][@DLGPOS(,TL)]\n";
    EXPECT_EQ(console_of(second, o), "[kept][120|140]\r\n") << c.label;
  }
}

// The window functions see the runtime's own dialogs and windowed elements; WINDOW CLOSE goes
// through the dialog's own close handling (a later dialog refuses it, but CLOSE is queued).
TEST(DialogScripts, WindowFunctionsSeeDialogs) {
  const std::string out = console_of(
      "DIALOG CREATE,Main,-1,0,200,100\nDIALOG ADD,EDIT,E1,10,10,100,20\n"
      "DIALOG CREATE,Two,-1,0,150,80,CLASS Tools\nDIALOG SHOW\n"
      "WRITELINE CONSOLE,[@WINTEXT(#Tools)][@WINCLASS(Main)]\n"
      "DIALOG SELECT,0\n%H = @WINEXISTS(~E1)\nDIALOG SELECT,1\n%M = @WINEXISTS(Main)\n"
      "WRITELINE CONSOLE,[@NOT(@NULL(%H))][@NOT(@NULL(%M))][@DLGPOS(,I)]\n"
      "WINDOW CLOSE,Two\n"
      "WRITELINE CONSOLE,[@EVENT(D)][@WINTEXT(Two)]\n");
  const size_t handle_at = out.find("[%");
  ASSERT_NE(handle_at, std::string::npos) << out;
  EXPECT_EQ(out.substr(0, handle_at), "[Two][#TZRNDialog]\r\n[1][1]") << out;
  EXPECT_NE(out.find("[CLOSE|1][Two]\r\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace zrn::test
