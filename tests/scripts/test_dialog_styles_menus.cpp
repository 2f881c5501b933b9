// Named styles and menu bars as scripts see them, offscreen: DIALOG ADD,STYLE and the elements
// that take a style; MENU entries, their names as elements and the errors of both; SAVE values
// read back whole from an INI file.
#include <gtest/gtest.h>

#include <string>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

struct Row {
  const char* label;
  const char* lines;     // after DIALOG CREATE; they write what the row checks
  const char* expected;  // console output
};

void run_rows(const Row* rows, size_t n, const char* create = "DIALOG CREATE,Main,-1,0,400,300\n") {
  for (size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    const std::string script = std::string("OPTION ERRORTRAP,E\n") + create + r.lines +
                               "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n";
    EXPECT_EQ(console_of(script), r.expected) << r.label;
  }
}

// A style is a name the option loops know; a second definition of a name is 3 and leaves the
// first; REMOVE of a style deletes it; an empty name ends the command.
TEST(DialogStyles, DefineApplyRemove) {
  const Row rows[] = {
      {"style.applies_any_case",
       "DIALOG ADD,STYLE,big,Arial,14,BU,,RED\nDIALOG ADD,EDIT,E1,10,10,100,20,x,,Big\n"
       "DIALOG ADD,CHECK,C1,40,10,100,20,c,,,BIG\nWRITELINE CONSOLE,[@DLGTEXT(E1)]",
       "[x]\r\n"},
      {"style.several_in_one_command",
       "DIALOG ADD,STYLE,A,,,,,RED,B,,,,BLUE,\nDIALOG ADD,EDIT,E1,10,10,100,20,x,,a,b\nWRITELINE CONSOLE,ok",
       "ok\r\n"},
      {"style.repeat_is_3_later_still_made",
       "DIALOG ADD,STYLE,A,,,,,RED,A,,,,,BLUE,C,,,,,\n", "error [3]\r\n"},
      {"style.repeat_then_others_defined",
       "OPTION ERRORTRAP,T\nDIALOG ADD,STYLE,A\nDIALOG ADD,STYLE,A,,,,,,C\nEXIT\n:T\nWRITELINE CONSOLE,[@ERROR(E)]\n"
       "OPTION ERRORTRAP,E\nDIALOG ADD,EDIT,E1,10,10,100,20,x,,C\nWRITELINE CONSOLE,ok",
       "[3]\r\nok\r\n"},
      {"style.unknown_word_is_16", "DIALOG ADD,EDIT,E1,10,10,100,20,x,,NOSTYLE", "error [16]\r\n"},
      // Names are kept whole: a long name matches itself only.
      {"style.long_name_whole",
       "DIALOG ADD,STYLE,AVeryLongStyleNameOfManyLetters\nDIALOG ADD,EDIT,E1,10,10,100,20,x,,averylongstylenameofmanyletters\n"
       "WRITELINE CONSOLE,ok\nDIALOG ADD,EDIT,E2,40,10,100,20,x,,AVeryLongStyleNa",
       "ok\r\nerror [16]\r\n"},
      {"style.remove_then_23",
       "DIALOG ADD,STYLE,S1\nDIALOG REMOVE,S1\nWRITELINE CONSOLE,ok\nDIALOG REMOVE,S1", "ok\r\nerror [23]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// MENU: named entries are elements (SET changes the caption, ENABLE and DISABLE work, GET and
// CLEAR are 23); an empty entry text is 2 and keeps the entries before it; a refused name is 21;
// the bar takes room above the client area, so the client size stays.
TEST(DialogMenus, EntriesAndErrors) {
  const Row rows[] = {
      {"menu.client_size_kept",
       "DIALOG ADD,MENU,&File,&Open;Ctrl+O|Recent>|One|Two|<|Quit1:E&xit\nDIALOG ADD,MENU,Help\n"
       "WRITELINE CONSOLE,[@DLGPOS(,WH)]",
       "[400|300]\r\n"},
      {"menu.named_entry_is_element",
       "DIALOG ADD,MENU,&File,Quit1:E&xit|Save:&Save\nDIALOG SET,Quit1,&Leave\nDIALOG DISABLE,Save\nDIALOG ENABLE,Save\n"
       "WRITELINE CONSOLE,ok\nDIALOG REMOVE,Save\nWRITELINE CONSOLE,ok\nDIALOG DISABLE,Save",
       "ok\r\nok\r\nerror [23]\r\n"},
      {"menu.clear_is_23", "DIALOG ADD,MENU,&File,Quit1:E&xit\nDIALOG CLEAR,Quit1", "error [23]\r\n"},
      {"menu.get_is_23", "DIALOG ADD,MENU,&File,Quit1:E&xit\nWRITELINE CONSOLE,[@DLGTEXT(Quit1)]", "error [23]\r\n"},
      {"menu.empty_text_is_2", "DIALOG ADD,MENU,&Edit,Cut1:Cu&t|;Ctrl+X|Paste1:Paste\nWRITELINE CONSOLE,x",
       "error [2]\r\n"},
      {"menu.empty_text_keeps_earlier",
       "OPTION ERRORTRAP,T\nDIALOG ADD,MENU,&Edit,Cut1:Cu&t|;Ctrl+X|Paste1:Paste\nEXIT\n:T\n"
       "OPTION ERRORTRAP,E\nDIALOG DISABLE,Cut1\nWRITELINE CONSOLE,ok\nDIALOG DISABLE,Paste1",
       "ok\r\nerror [23]\r\n"},
      {"menu.refused_name_is_21", "DIALOG ADD,EDIT,E1\nDIALOG ADD,MENU,&File,E1:Open|<|2x:Two", "error [21]\r\n"},
      {"menu.unnamed_entries_not_elements", "DIALOG ADD,MENU,&File,&Open\nDIALOG SET,Open,x", "error [23]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// In a DESIGN dialog a MENU reads no entry list, so its empty entry sets no 2.
TEST(DialogMenus, DesignDialogReadsNoEntries) {
  const Row rows[] = {
      {"menu.design_top_only", "DIALOG ADD,MENU,&File,;x\nWRITELINE CONSOLE,ok", "ok\r\n"},
  };
  run_rows(rows, std::size(rows), "DIALOG CREATE,Main,-1,0,400,300,DESIGN\n");
}

// RICHEDIT values: GET gives every line with a break after it, SET replaces the lines (also as
// coloured script source with ZRN), CLEAR removes them; unknown option words are ignored.
TEST(DialogRichEdit, Values) {
  const Row rows[] = {
      {"rich.get_set_clear",
       "DIALOG ADD,RICHEDIT,R1,10,10,200,100,one@CR()@LF()two,,NOSUCH,READONLY,WRAP,SCROLL\n"
       "WRITELINE CONSOLE,[@DLGTEXT(R1)][@DLGPOS(R1,W)]\nDIALOG SET,R1,a@CR()@LF()b@CR()@LF()\n"
       "WRITELINE CONSOLE,[@DLGTEXT(R1)]\nDIALOG CLEAR,R1\nWRITELINE CONSOLE,[@DLGTEXT(R1)]",
       "[one\ntwo\n][200]\r\n[a\nb\n]\r\n[]\r\n"},
      {"rich.script_source",
       "DIALOG ADD,RICHEDIT,R1,10,10,200,100,:Top,,zrn\nDIALOG SET,R1,if x@CR()@LF()rem y\n"
       "WRITELINE CONSOLE,[@DLGTEXT(R1)]",
       "[if x\nrem y\n]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// TABLE values through the list layer: rows from TAB-separated texts, @DLGTEXT the current row
// joined with TABs, DIALOG SET replacing the rows, LIST SORT by a column, CLEAR refused.
TEST(DialogTable, Values) {
  const Row rows[] = {
      {"table.rows",
       "DIALOG ADD,TABLE,T1,10,10,300,100,Name|Size\nWRITELINE CONSOLE,[@DLGTEXT(T1)][@OK()]\n"
       "LIST ADD,T1,b@TAB()10\nLIST ADD,T1,a@TAB()9\nLIST SEEK,T1,0\nWRITELINE CONSOLE,[@DLGTEXT(T1)][@COUNT(T1)]\n"
       "LIST SORT,T1,2\nLIST SEEK,T1,0\nWRITELINE CONSOLE,[@ITEM(T1)]\n"
       "DIALOG SET,T1,x@TAB()1@CR()@LF()y\nWRITELINE CONSOLE,[@COUNT(T1)][@DLGTEXT(T1)]\nDIALOG CLEAR,T1",
       "[][]\r\n[b\t10][2]\r\n[a\t9]\r\n[2][x\t1]\r\nerror [23]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// Regression: SAVE values read from an INI file were cut to 256 characters while the whole
// value was written back, so a long value lost its tail on every run.
TEST(DialogSavedValues, LongIniValueReadWhole) {
  TempDir home;
  RunOptions o;
  o.env = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/config"}};
  o.cwd = home.path();
  const std::string adds =
      "INIFILE OPEN,saved.ini\nDIALOG CREATE,Main,-1,0,300,300\n"
      "DIALOG ADD,EDIT,Notes,10,10,100,20,none,,SAVE\nDIALOG ADD,COMBO,Pick,40,10,100,20,none,,SAVE PickKey\n"
      "WRITELINE CONSOLE,[@LEN(@DLGTEXT(Notes))][@LEN(@DLGTEXT(Pick))]\n";
  EXPECT_EQ(console_of(adds + "%A = 0123456789\n%B = %A%A%A%A%A%A%A%A%A%A\n%L = %B%B%B\nDIALOG SET,Notes,%L\nDIALOG SET,Pick,%L%L\n", o), "[4][4]\r\n");
  EXPECT_EQ(console_of(adds, o), "[300][600]\r\n");
  EXPECT_EQ(console_of(adds, o), "[300][600]\r\n");
}

}  // namespace
}  // namespace zrn::test
