// SCOPE, LEVEL, PIECHART, CALENDAR, TIME and COLORGRID elements as scripts use them, offscreen in
// a real process: default sizes, the value table of each type, calendar dates at and beyond the
// ends of the years 1 to 9999, option words and their errors, and a grid too small for its cells.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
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
    "DIALOG CREATE,Main,-1,0,400,300\n"
    "DIALOG ADD,SCOPE,SC1,10,10,,,30\n"
    "DIALOG ADD,LEVEL,LV1,10,120\n"
    "DIALOG ADD,PIECHART,PC1,10,150,,,25\n"
    "DIALOG ADD,CALENDAR,CA1,60,10,,,45000\n"
    "DIALOG ADD,TIME,TM1,180,10\n"
    "DIALOG ADD,COLORGRID,CG1,10,200,,,RED\n";

// Which of SET, @DLGTEXT and CLEAR each type takes, with the error a refused one gives; the
// calendar answers its date as a day number and keeps it on any refused SET (error 25).
TEST(DialogGaugeScripts, ValuesTable) {
  struct Case {
    const char* label;
    const char* lines;
    const char* expected;
  };
  const Case cases[] = {
      {"scope.set", "DIALOG SET,SC1,2147483647", "[done]"},
      {"scope.get", "%V = @DLGTEXT(SC1)", "[23]"},
      {"scope.clear", "DIALOG CLEAR,SC1", "[23]"},
      {"level.set", "DIALOG SET,LV1,150", "[done]"},
      {"level.clear", "DIALOG CLEAR,LV1", "[23]"},
      {"piechart.set", "DIALOG SET,PC1,-5", "[done]"},
      {"piechart.get", "%V = @DLGTEXT(PC1)", "[23]"},
      {"time.set", "DIALOG SET,TM1,12:00", "[23]"},
      {"time.get", "%V = @DLGTEXT(TM1)", "[23]"},
      {"time.clear", "DIALOG CLEAR,TM1", "[23]"},
      {"calendar.created_with_date", "WRITELINE CONSOLE,@DLGTEXT(CA1)", "45000\r\n[done]"},
      {"calendar.set_fraction", "DIALOG SET,CA1,45001.5\nWRITELINE CONSOLE,@DLGTEXT(CA1)", "45001.5\r\n[done]"},
      {"calendar.first_day", "DIALOG SET,CA1,-693593\nWRITELINE CONSOLE,@DLGTEXT(CA1)", "-693593\r\n[done]"},
      {"calendar.last_day", "DIALOG SET,CA1,2958465\nWRITELINE CONSOLE,@DLGTEXT(CA1)", "2958465\r\n[done]"},
      {"calendar.after_9999", "DIALOG SET,CA1,2958466", "[25]"},
      {"calendar.before_year_1", "DIALOG SET,CA1,-693594", "[25]"},
      {"calendar.huge", "DIALOG SET,CA1,1e308", "[25]"},
      {"calendar.hugely_negative", "DIALOG SET,CA1,-1000000000000000000", "[25]"},
      {"calendar.not_a_number", "DIALOG SET,CA1,x", "[25]"},
      {"colorgrid.created_with_colour", "WRITELINE CONSOLE,@DLGTEXT(CG1)", "RED\r\n[done]"},
      {"colorgrid.set_name", "DIALOG SET,CG1,clAqua\nWRITELINE CONSOLE,@DLGTEXT(CG1)", "AQUA\r\n[done]"},
      {"colorgrid.set_hidden_entry", "DIALOG SET,CG1,$C0DCC0\nWRITELINE CONSOLE,@DLGTEXT(CG1)", "BLACK\r\n[done]"},
      {"colorgrid.set_no_colour", "DIALOG SET,CG1,nothing\nWRITELINE CONSOLE,@DLGTEXT(CG1)", "RED\r\n[done]"},
      {"colorgrid.clear", "DIALOG CLEAR,CG1", "[23]"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("OPTION ERRORTRAP,E\n") + kElements + c.lines +
                               "\nWRITELINE CONSOLE,[done]\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)]\n";
    EXPECT_EQ(console_of(script), std::string(c.expected) + "\r\n") << c.label;
  }
}

// A refused date keeps the one before; CLEAR brings a calendar back to today, also after a SET
// (which leaves it following nothing).
TEST(DialogGaugeScripts, CalendarKeptAndClearedToToday) {
  EXPECT_EQ(console_of(std::string("OPTION ERRORTRAP,E\n") + kElements +
                       "DIALOG SET,CA1,2958466\nEXIT\n:E\nWRITELINE CONSOLE,[@ERROR(E)]@DLGTEXT(CA1)\n"),
            "[25]45000\r\n");
  const std::string out = console_of(std::string(kElements) + "DIALOG CLEAR,CA1\nWRITELINE CONSOLE,@DLGTEXT(CA1)\n");
  const long today = static_cast<long>(std::time(nullptr) / 86400) + 25569;
  const long shown = std::stol(out);
  EXPECT_LE(std::labs(shown - today), 1) << out;
  EXPECT_EQ(out.find('.'), std::string::npos) << "a whole day: " << out;
}

// Default sizes of the six types; a colour grid shrinks to whole cells as it is made.
TEST(DialogGaugeScripts, DefaultSizesAndWholeCells) {
  EXPECT_EQ(console_of(std::string(kElements) +
                       "DIALOG ADD,COLORGRID,CG2,200,200,103,103\n"
                       "DIALOG ADD,COLORGRID,CG3,200,300,70,100\n"
                       "WRITELINE CONSOLE,[@DLGPOS(SC1,WH)][@DLGPOS(LV1,WH)][@DLGPOS(PC1,WH)][@DLGPOS(CA1,WH)]"
                       "[@DLGPOS(TM1,WH)][@DLGPOS(CG1,WH)][@DLGPOS(CG2,WH)][@DLGPOS(CG3,WH)]\n"),
            "[100|40][24|150][50|50][185|108][100|24][100|100][100|100][70|96]\r\n");
}

// Option words: the cursor test comes first (NO is a cursor), packed words match where they
// first occur (LOW, NOSEC), whole words only (LOWERED is not in the text), unknown words set 16
// and the element is still made.
TEST(DialogGaugeScripts, OptionWords) {
  struct Case {
    const char* label;
    const char* line;
    const char* expected;  // the error, then the width of X
  };
  const Case cases[] = {
      {"scope.fast", "DIALOG ADD,SCOPE,X,10,10,100,40,0,,FAST", "[0][100]"},
      {"scope.slow_medium_click", "DIALOG ADD,SCOPE,X,10,10,100,40,,,SLOW,MEDIUM,CLICK", "[0][100]"},
      {"scope.unknown", "DIALOG ADD,SCOPE,X,10,10,100,40,0,,QUICK", "[16][100]"},
      {"level.click", "DIALOG ADD,LEVEL,X,10,10,24,100,50,,CLICK", "[0][24]"},
      {"level.unknown", "DIALOG ADD,LEVEL,X,10,10,24,100,50,,FAST", "[16][24]"},
      {"piechart.unknown", "DIALOG ADD,PIECHART,X,10,10,60,60,50,,NOGRID", "[16][60]"},
      {"calendar.no_is_cursor", "DIALOG ADD,CALENDAR,X,10,10,185,108,,,NO", "[0][185]"},
      {"calendar.nogrid_noborder", "DIALOG ADD,CALENDAR,X,10,10,185,108,,,NOG,NOBORDER,CLICK", "[0][185]"},
      {"calendar.bad_date", "DIALOG ADD,CALENDAR,X,10,10,185,108,99999999", "[25][185]"},
      {"calendar.unknown", "DIALOG ADD,CALENDAR,X,10,10,185,108,,,SMALL", "[16][185]"},
      {"time.low_nosec", "DIALOG ADD,TIME,X,10,10,100,24,,LOW,NOSEC,NOBORDER,CLICK", "[0][100]"},
      {"time.lowered", "DIALOG ADD,TIME,X,10,10,100,24,,LOWERED", "[16][100]"},
      {"colorgrid.click", "DIALOG ADD,COLORGRID,X,10,10,100,100,RED,,CLICK", "[0][100]"},
      {"colorgrid.unknown", "DIALOG ADD,COLORGRID,X,10,10,100,100,RED,,LARGE", "[16][100]"},
      {"colorgrid.bad_name", "DIALOG ADD,COLORGRID,1X", "[23][0]"},
  };
  for (const Case& c : cases) {
    const std::string script = std::string("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,300,200\n") + c.line +
                               "\n:E\nWRITELINE CONSOLE,[@ERROR(E)][@DLGPOS(X,W)]\n";
    EXPECT_EQ(console_of(script), std::string(c.expected) + "\r\n") << c.label;
  }
}

}  // namespace
}  // namespace zrn::test
