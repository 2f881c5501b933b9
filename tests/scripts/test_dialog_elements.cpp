// The standard-control elements as scripts use them, offscreen: DIALOG SET, @DLGTEXT and CLEAR
// per element type; the creation rules of ranges and options; SAVE values over two runs; the LIST
// command and the list functions on LIST and COMBO elements.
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

void run_rows(const Row* rows, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const Row& r = rows[i];
    const std::string script = std::string("OPTION ERRORTRAP,E\nDIALOG CREATE,Main,-1,0,400,300\n") + r.lines +
                               "\nEXIT\n:E\nWRITELINE CONSOLE,error [@ERROR(E)]\n";
    EXPECT_EQ(console_of(script), r.expected) << r.label;
  }
}

// Each element's value: what SET makes of a value, what @DLGTEXT returns, what CLEAR leaves.
TEST(DialogElements, SetGetClearPerType) {
  const Row rows[] = {
      {"edit.line_breaks",
       "DIALOG ADD,EDIT,E1,10,10,100,60,start,,MULTI\nWRITELINE CONSOLE,[@DLGTEXT(E1)]\n"
       "DIALOG SET,E1,a@CR()@LF()b@CR()c\nWRITELINE CONSOLE,[@DLGTEXT(E1)]\n"
       "DIALOG CLEAR,E1\nWRITELINE CONSOLE,[@DLGTEXT(E1)]",
       "[start]\r\n[a\nb\nc]\r\n[]\r\n"},
      {"edit.password_reads_text",
       "DIALOG ADD,EDIT,E1,10,10,100,20,secret,,PASSWORD\nWRITELINE CONSOLE,[@DLGTEXT(E1)]\n"
       "DIALOG CLEARSEL,E1\nWRITELINE CONSOLE,[@DLGTEXT(E1)]",
       "[secret]\r\n[]\r\n"},
      {"check.any_text_checks",
       "DIALOG ADD,CHECK,C1,10,10,100,20,Caption,x\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
       "DIALOG CLEAR,C1\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
       "DIALOG SET,C1,0\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\nDIALOG SET,C1,\nWRITELINE CONSOLE,[@DLGTEXT(C1)]",
       "[1]\r\n[]\r\n[1]\r\n[]\r\n"},
      {"text.caption",
       "DIALOG ADD,TEXT,T1,10,10,100,20,Hello\nWRITELINE CONSOLE,[@DLGTEXT(T1)]\n"
       "DIALOG SET,T1,World\nWRITELINE CONSOLE,[@DLGTEXT(T1)]\n"
       "DIALOG CLEAR,T1\nWRITELINE CONSOLE,[@DLGTEXT(T1)]",
       "[Hello]\r\n[World]\r\n[]\r\n"},
      // The position is applied against 0..100 before the range widens.
      {"trackbar.range_after_position",
       "DIALOG ADD,TRACKBAR,B1,10,10,,,0|200|10,150\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\n"
       "DIALOG SET,B1,150\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\nDIALOG SET,B1,999\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\n"
       "DIALOG SET,B1,abc\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\n"
       "DIALOG SET,B1,70\nDIALOG CLEAR,B1\nWRITELINE CONSOLE,[@DLGTEXT(B1)][@DLGPOS(B1,WH)]",
       "[100]\r\n[150]\r\n[200]\r\n[0]\r\n[0][180|24]\r\n"},
      // A vertical bar counts from the bottom, both ways; its size is swapped.
      {"trackbar.vertical",
       "DIALOG ADD,TRACKBAR,B1,10,10,,,,30,,VERTICAL\nWRITELINE CONSOLE,[@DLGTEXT(B1)][@DLGPOS(B1,WH)]\n"
       "DIALOG SET,B1,80\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\n"
       "DIALOG CLEAR,B1\nWRITELINE CONSOLE,[@DLGTEXT(B1)]",
       "[30][24|180]\r\n[80]\r\n[0]\r\n"},
      // Regression: 100 minus the smallest 32-bit number overflowed; it is worked out in 64 bits
      // and kept within the range.
      {"trackbar.vertical_extremes",
       "DIALOG ADD,TRACKBAR,B1,10,10,,,-50|50,0,,VER\n"
       "DIALOG SET,B1,-2147483648\nWRITELINE CONSOLE,[@DLGTEXT(B1)]\n"
       "DIALOG SET,B1,2147483647\nWRITELINE CONSOLE,[@DLGTEXT(B1)]",
       "[50]\r\n[150]\r\n"},
      {"spin.unclamped_until_set",
       "DIALOG ADD,SPIN,S1,10,10,,,1|10,50\nWRITELINE CONSOLE,[@DLGTEXT(S1)]\n"
       "DIALOG SET,S1,50\nWRITELINE CONSOLE,[@DLGTEXT(S1)]\nDIALOG SET,S1,x\nWRITELINE CONSOLE,[@DLGTEXT(S1)]\n"
       "DIALOG SET,S1,7\nDIALOG CLEAR,S1\nWRITELINE CONSOLE,[@DLGTEXT(S1)]",
       "[0]\r\n[10]\r\n[1]\r\n[1]\r\n"},
      {"spin.negative_range",
       "DIALOG ADD,SPIN,S1,10,10,,,-10|-5,0\nWRITELINE CONSOLE,[@DLGTEXT(S1)]\n"
       "DIALOG ADD,SPIN,S2,40,10,,,|x|2,5\nWRITELINE CONSOLE,[@DLGTEXT(S2)]",
       "[-5]\r\n[5]\r\n"},
      {"combo.edit_box",
       "DIALOG ADD,COMBO,C1,10,10,,,start\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
       "DIALOG SET,C1,typed\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
       "DIALOG CLEAR,C1\nWRITELINE CONSOLE,[@DLGTEXT(C1)]",
       "[start]\r\n[typed]\r\n[]\r\n"},
      {"combo.list_style",
       "DIALOG ADD,COMBO,C1,10,10,,,,,LIST\nLIST ADD,C1,One\nLIST ADD,C1,Two\n"
       "WRITELINE CONSOLE,[@DLGTEXT(C1)][@COUNT(C1)]\n"
       "DIALOG SET,C1,two\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\nDIALOG SET,C1,three\nWRITELINE CONSOLE,[@DLGTEXT(C1)]\n"
       "DIALOG CLEAR,C1\nWRITELINE CONSOLE,[@DLGTEXT(C1)][@COUNT(C1)]",
       "[][2]\r\n[Two]\r\n[Two]\r\n[][0]\r\n"},
      {"list.set_replaces_items",
       "DIALOG ADD,LIST,L1\nWRITELINE CONSOLE,[@DLGTEXT(L1)][@OK()]\n"
       "DIALOG SET,L1,a@CR()@LF()b@CR()@LF()c\nWRITELINE CONSOLE,[@DLGTEXT(L1)][@COUNT(L1)][@INDEX(L1)]\n"
       "DIALOG SET,L1,\nWRITELINE CONSOLE,[@COUNT(L1)]\n"
       "LIST SEEK,L1,2\nDIALOG CLEARSEL,L1\nWRITELINE CONSOLE,[@COUNT(L1)][@ITEM(L1,1)]\n"
       "DIALOG CLEAR,L1\nWRITELINE CONSOLE,[@COUNT(L1)]",
       "[][]\r\n[a][3][0]\r\n[3]\r\n[2][b]\r\n[0]\r\n"},
      {"no_value.button_clear_is_23", "DIALOG ADD,BUTTON,B1\nDIALOG CLEAR,B1", "error [23]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// Option words: unknown ones are 16 and the loop goes on (TEXT ignores them); words with texts
// of their own; MULTI is a LIST option before it is a cursor name.
TEST(DialogElements, CreationOptions) {
  const Row rows[] = {
      {"edit.placeholder_alone_is_16", "DIALOG ADD,EDIT,E1,10,10,100,20,x,,PLACEHOLDER,READONLY",
       "error [16]\r\n"},
      {"edit.cursor_and_placeholder", "DIALOG ADD,EDIT,E1,10,10,100,20,x,,WAIT,PLACEHOLDER  name ,MULTI,WRAP,SCROLL,TABS\n"
       "WRITELINE CONSOLE,[@DLGTEXT(E1)]", "[x]\r\n"},
      {"list.class_alone_is_16", "DIALOG ADD,LIST,L1,10,10,100,60,,CLASS ,MULTI", "error [16]\r\n"},
      {"list.class_name", "DIALOG ADD,LIST,L1,10,10,100,60,,CLASS  MyList ,MULTI,SORTED\n"
       "WRITELINE CONSOLE,[@WINCLASS(~L1)]", "[#MyList]\r\n"},
      {"text.ignores_unknown", "DIALOG ADD,TEXT,T1,10,10,100,20,Hi,,NOSUCH,FITTEXT,FITPATH\n"
       "WRITELINE CONSOLE,[@DLGTEXT(T1)][@DLGPOS(T1,H)]", "[Hi][20]\r\n"},
      {"check.unknown_is_16", "DIALOG ADD,CHECK,C1,10,10,100,20,Box,,,NOSUCH,CLICK", "error [16]\r\n"},
      {"combo.unknown_is_16", "DIALOG ADD,COMBO,C1,10,10,100,20,v,,NOSUCH,SORTED", "error [16]\r\n"},
      {"trackbar.unknown_is_16", "DIALOG ADD,TRACKBAR,B1,10,10,,,,,,XYZ", "error [16]\r\n"},
      // Every change of a SPIN's value with CLICK is its click, the script's own too.
      {"spin.click_on_every_change", "DIALOG ADD,SPIN,S1,10,10,,,0|9,1,,NOEDIT,CLICK\nDIALOG SET,S1,5\n"
       "WRITELINE CONSOLE,[@EVENT()][@EVENT()]", "[S1CLICK][]\r\n"},
      {"spin.unknown_is_16", "DIALOG ADD,SPIN,S1,10,10,,,,,,NOEDITS", "error [16]\r\n"},
      {"themes_never_active",
       "DIALOG ADD,COMBO,C1\nDIALOG ADD,CHECK,C2\nDIALOG SHOW\nWRITELINE CONSOLE,[@SYSINFO(THEMED)]",
       "[]\r\n"},
      {"default_sizes",
       "DIALOG ADD,CHECK,C1\nDIALOG ADD,COMBO,C2\nDIALOG ADD,LIST,L1\nDIALOG ADD,SPIN,S1\nDIALOG ADD,TEXT,T1,40,10,,,Hello\n"
       "WRITELINE CONSOLE,[@DLGPOS(C1,WH)][@DLGPOS(C2,W)][@DLGPOS(L1,WH)][@DLGPOS(S1,WH)][@DLGPOS(T1,H)]\n"
       "WRITELINE CONSOLE,[@GREATER(@DLGPOS(T1,W),0)]",
       "[180|18][180][180|144][100|24][18]\r\n[1]\r\n"},
  };
  run_rows(rows, std::size(rows));
}

// SAVE values of CHECK, COMBO, TRACKBAR (vertical too), SPIN and a multi-line EDIT come back in
// the next run under their keys (the element's name without one).
TEST(DialogElements, SavedValuesOverTwoRuns) {
  TempDir home;
  RunOptions o;
  o.env = {{"HOME", home.path()}, {"XDG_CONFIG_HOME", home.path() + "/config"}};
  o.cwd = home.path();
  const std::string adds =
      "DIALOG CREATE,Main,-1,0,300,300\n"
      "DIALOG ADD,CHECK,Agree,10,10,100,20,Agree,,,SAVE\n"
      "DIALOG ADD,COMBO,Colour,40,10,100,20,red,,SAVE MyColour\n"
      "DIALOG ADD,TRACKBAR,Level,70,10,,,,20,,SAV LevelKey\n"
      "DIALOG ADD,TRACKBAR,Up,100,10,,,,20,,VERTICAL,SAVE\n"
      "DIALOG ADD,SPIN,Count,130,10,,,0|50,3,,SAVE\n"
      "DIALOG ADD,EDIT,Notes,160,10,100,60,none,,MULTI,SAVE\n"
      "WRITELINE CONSOLE,[@DLGTEXT(Agree)][@DLGTEXT(Colour)][@DLGTEXT(Level)][@DLGTEXT(Up)][@DLGTEXT(Count)][@DLGTEXT(Notes)]\n";
  EXPECT_EQ(console_of(adds + "DIALOG SET,Agree,1\nDIALOG SET,Colour,blue\nDIALOG SET,Level,65\n"
                              "DIALOG SET,Up,90\nDIALOG SET,Count,42\nDIALOG SET,Notes,one@CR()@LF()two\n",
                       o),
            "[][red][20][20][3][none]\r\n");
  EXPECT_EQ(console_of(adds, o), "[1][blue][65][90][42][one\ntwo]\r\n");
}

// The LIST command and the list functions reach LIST and COMBO elements by name; @ITEM with an
// index makes that item current; a sorted LIST places a replaced item anew.
TEST(DialogElements, ListCommandsOnElements) {
  TempDir dir;
  RunOptions o;
  o.cwd = dir.path();
  const std::string out = console_of(
      "DIALOG CREATE,Main,-1,0,300,300\nDIALOG ADD,LIST,L1\nDIALOG ADD,LIST,S1,10,200,80,80,,SORTED\n"
      "DIALOG ADD,COMBO,C1,200,10\n"
      "LIST ADD,L1,one\nLIST ADD,L1,two\nLIST ADD,L1,three\n"
      "WRITELINE CONSOLE,[@COUNT(L1)][@INDEX(L1)][@ITEM(L1,1)][@DLGTEXT(L1)]\n"
      "LIST SEEK,L1,1\nLIST PUT,L1,TWO\nLIST INSERT,L1,before\n"
      "WRITELINE CONSOLE,[@TEXT(L1)]\n"
      "LIST DELETE,L1\nWRITELINE CONSOLE,[@COUNT(L1)][@INDEX(L1)][@ITEM(L1)]\n"
      "LIST SAVEFILE,L1,saved.txt\nLIST CLEAR,L1\nWRITELINE CONSOLE,[@COUNT(L1)]\n"
      "LIST LOADFILE,L1,saved.txt\nWRITELINE CONSOLE,[@COUNT(L1)][@ITEM(L1,2)][@INDEX(L1)]\n"
      "LIST ADD,S1,pear\nLIST ADD,S1,Apple\nLIST ADD,S1,fig\nLIST SEEK,S1,0\nLIST PUT,S1,zebra\n"
      "WRITELINE CONSOLE,[@TEXT(S1)]\n"
      "LIST ASSIGN,C1,L1\nWRITELINE CONSOLE,[@COUNT(C1)][@ITEM(C1,0)]\n",
      o);
  EXPECT_EQ(out,
            "[3][-1][two][two]\r\n"
            "[one\nbefore\nTWO\nthree\n]\r\n"
            "[3][1][TWO]\r\n"
            "[0]\r\n"
            "[3][three][2]\r\n"
            "[fig\npear\nzebra\n]\r\n"
            "[3][one]\r\n");
}

}  // namespace
}  // namespace zrn::test
