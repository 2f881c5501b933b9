// PROGRESS, STATUS and TAB elements as scripts use them, offscreen in a real process: creation
// and its errors, default sizes, the bar docked at the bottom, and which of SET, @DLGTEXT and
// CLEAR each type takes.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

std::string console_of(const std::string& script) {
  const ScriptRun r = run_script(script);
  EXPECT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return r.out;
}

const char* const kElements =
    "DIALOG CREATE,Main,-1,0,300,200\n"
    "DIALOG ADD,PROGRESS,P1,10,10,,,30\n"
    "DIALOG ADD,STATUS,sb,File[200]|Line\n"
    "DIALOG ADD,STATUS,Simple,Ready\n"
    "DIALOG ADD,TAB,T1,40,10,,,General|Options|About\n";

// SET takes a value for all three (panels split at TAB, a position, a tab's caption, even one
// that no tab has); none answers @DLGTEXT (23); CLEAR empties a status bar and zeroes a progress
// bar, and a tab strip has none (23). A line that fails shows its error.
TEST(DialogBarScripts, ValuesTable) {
  struct Case {
    const char* label;
    const char* line;
    const char* expected;
  };
  const Case cases[] = {
      {"status.set_panels", "DIALOG SET,SB,one@TAB()two@TAB()three@TAB()four", "[done]"},
      {"status.set_simple", "DIALOG SET,Simple,Working", "[done]"},
      {"status.clear", "DIALOG CLEAR,SB", "[done]"},
      {"status.clearsel", "DIALOG CLEARSEL,Simple", "[done]"},
      {"status.get", "%V = @DLGTEXT(SB)", "[23]"},
      {"progress.set", "DIALOG SET,P1,75", "[done]"},
      {"progress.set_not_a_number", "DIALOG SET,P1,lots", "[done]"},
      {"progress.clear", "DIALOG CLEAR,P1", "[done]"},
      {"progress.get", "%V = @DLGTEXT(P1)", "[23]"},
      {"tab.set", "DIALOG SET,T1,options", "[done]"},
      {"tab.set_missing_caption", "DIALOG SET,T1,Nowhere", "[done]"},
      {"tab.clear", "DIALOG CLEAR,T1", "[23]"},
      {"tab.get", "%V = @DLGTEXT(T1)", "[23]"},
      {"name.unknown", "DIALOG SET,P9,1", "[23]"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("OPTION ERRORTRAP,E\n") + kElements + c.line +
                               "\nWRITELINE CONSOLE,[done]\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n";
    EXPECT_EQ(console_of(script), std::string(c.expected) + "\r\n") << c.label;
  }
}

// Creation: default sizes (PROGRESS 150 x 24, TAB 220 x 140), the status bar along the bottom
// at the full width and 24 high; errors 16 for unknown options or style items, 21 for a status
// name the toolkit refuses, 23 for other elements' bad names; nothing is added on 21 or 23.
TEST(DialogBarScripts, CreationAndErrors) {
  EXPECT_EQ(console_of(std::string(kElements) +
                       "WRITELINE CONSOLE,[@DLGPOS(P1,TLWH)][@DLGPOS(T1,WH)][@DLGPOS(sb,TLWH)]\n"
                       "DIALOG SHOW\nWAIT 0.1\nDIALOG SET,P1,60\nDIALOG SET,T1,About\nWAIT 0.1\n"
                       "WRITELINE CONSOLE,[@DLGPOS(SIMPLE,TW)]\n"),
            "[10|10|150|24][220|140][176|0|300|24]\r\n[176|300]\r\n");
  struct Case {
    const char* label;
    const char* line;
    const char* expected;  // the error, then the width of X (0: not added)
  };
  const Case cases[] = {
      {"progress.unknown_option", "DIALOG ADD,PROGRESS,X,10,10,100,16,0,,SIDEWAYS", "[16][100]"},
      {"progress.bad_name", "DIALOG ADD,PROGRESS,1X", "[23][0]"},
      {"tab.unknown_option", "DIALOG ADD,TAB,X,10,10,100,50,A|B,,NOWAY", "[16][100]"},
      {"status.unknown_style", "DIALOG ADD,STATUS,X,Text,NOSUCH", "[16][200]"},
      {"status.bad_name", "DIALOG ADD,STATUS,1X,Text", "[21][0]"},
      {"status.name_in_use", "DIALOG ADD,STATUS,OK,Text", "[21][0]"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,200,100\n"
                                           "DIALOG ADD,BUTTON,OK,10,10,80,24\n") +
                               c.line + "\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)][@DLGPOS(X,W)]\n";
    EXPECT_EQ(console_of(script), std::string(c.expected) + "\r\n") << c.label;
  }
}

}  // namespace
}  // namespace zrn::test
