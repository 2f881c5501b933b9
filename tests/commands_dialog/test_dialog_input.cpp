// The dialog and input @functions in-process: no window opens (no application object), so the
// boxes answer their default and the choosers answer through stand-ins for the user.
#include <string>
#include <vector>

#include "support/gui/colour_dialog.h"
#include "support/gui/file_dialog.h"
#include "support/gui/font_dialog.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

// A dialog whose element "OK" sits at 10,20 and is 30 by 40 with window handle 4096; the
// dialog's client area is 300 by 200. Names that do not start with a letter are invalid.
class FakeDialog : public ScriptDialog {
 public:
  void CONTROLPOS(std::string_view name, int32_t& top, int32_t& left, int32_t& width,
                  int32_t& height, uint64_t& handle, bool) override {
    top = left = width = height = 0;
    handle = 0;
    if (name.empty()) {
      width = 300;
      height = 200;
    } else if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
      ERRNO = 23;
    } else if (name == "OK") {
      top = 10, left = 20, width = 30, height = 40, handle = 4096;
    }
  }
  uint64_t CONTROLHANDLE(std::string_view name) override {
    return name.empty() ? 8192 : name == "OK" ? 4096 : 0;
  }
};

// DIALOG: one fake dialog becomes the current one. SHELL: an event with parameters 5 and -3
// was taken. BEEP: the stand-in user confirms the colour chooser from now on.
void stand_in_dialog(Level&) {
  DIALOG.push_back(std::make_unique<FakeDialog>());
  ACTIVEDLG = static_cast<int32_t>(DIALOG.size()) - 1;
  DLGSHOWING = true;
}
void stand_in_event(Level&) {
  EVENT_WP = 5;
  EVENT_LP = -3;
}
void stand_in_confirm(Level&);
constexpr CommandEntry kStandIns[] = {
    {'6', stand_in_dialog}, {'Z', stand_in_event}, {'0', stand_in_confirm}};
const HandlerGroup kStandInGroup{"dialog-test", kStandIns, {}};

RunResult run_dialog(const std::string& source) {
  return run_with_groups(source, {&kStandInGroup});
}

struct Row {
  const char* label;
  const char* script;
  const char* out;
  int32_t error;
};

void check_rows(std::initializer_list<Row> rows) {
  for (const Row& row : rows) {
    const RunResult r = run_dialog(row.script);
    EXPECT_EQ(r.errno_value, row.error) << row.label;
    EXPECT_EQ(r.out, row.out) << row.label;
  }
}

// Option words replace their group of flag bits; any other word replaces the whole value by its
// number, or by 1 when it is none. The box answers its default button without a window.
TEST(DialogInput, MsgBoxFlags) {
  check_rows({
      {"msgbox.ok_only", "WRITELINE CONSOLE,@MSGBOX(Text)", "1\r\n", 0},
      {"msgbox.yesno_question", "WRITELINE CONSOLE,@MSGBOX(Text,Title,YESNO,QUESTION)", "6\r\n", 0},
      {"msgbox.numeric", "WRITELINE CONSOLE,@MSGBOX(Text,,36)", "6\r\n", 0},
      {"msgbox.def2", "WRITELINE CONSOLE,@MSGBOX(Text,,yesno,def2)", "7\r\n", 0},
      {"msgbox.def3", "WRITELINE CONSOLE,@MSGBOX(Text,,YESNOCANCEL,DEF3)", "2\r\n", 0},
      {"msgbox.later_button_word_keeps_default",
       "WRITELINE CONSOLE,@MSGBOX(Text,,DEF2,RETRYCANCEL)", "2\r\n", 0},
      {"msgbox.inside_word_is_one", "WRITELINE CONSOLE,@MSGBOX(Text,,NO,DEF2)", "2\r\n", 0},
      {"msgbox.number_replaces_all", "WRITELINE CONSOLE,@MSGBOX(Text,,YESNO,DEF2,0)", "1\r\n", 0},
      {"msgbox.abort", "WRITELINE CONSOLE,@MSGBOX(Text,,ABORTRETRYIGNORE)", "3\r\n", 0},
  });
}

// An empty prompt is error 11 with the default as result; otherwise the box answers an empty
// confirmed input here.
TEST(DialogInput, Input) {
  check_rows({
      {"input.answered", "WRITELINE CONSOLE,[@INPUT(Name,Bob)][@OK()]", "[][1]\r\n", 0},
      {"input.password", "WRITELINE CONSOLE,[@INPUT(Name,Bob,password)][@OK()]", "[][1]\r\n", 0},
  });
  const RunResult r = run_dialog("WRITELINE CONSOLE,[@INPUT(,Bob)]");
  EXPECT_EQ(r.errno_value, 11);
}

// The dialog functions refuse to work without a dialog; the others work without one.
TEST(DialogInput, NeedsDialog) {
  check_rows({
      {"nodialog.filedlg", "WRITELINE CONSOLE,@FILEDLG()", "", 22},
      {"nodialog.colordlg", "WRITELINE CONSOLE,@COLORDLG()", "", 22},
      {"nodialog.fontdlg", "WRITELINE CONSOLE,@FONTDLG()", "", 22},
      {"nodialog.dlgpos", "WRITELINE CONSOLE,@DLGPOS(,W)", "", 22},
      {"nodialog.dirdlg_cancelled", "WRITELINE CONSOLE,[@DIRDLG(Pick,/tmp)][@OK()]", "[][]\r\n", 0},
      {"dialog.choosers_cancelled_without_user",
       "DIALOG\nWRITELINE CONSOLE,[@FILEDLG()][@OK()][@COLORDLG(RED)][@OK()][@FONTDLG()][@OK()]",
       "[][][][][][]\r\n", 0},
  });
}

// @DLGPOS appends per letter, stops at the first bad letter (error 13, items so far kept) and
// leaves bad names to the dialog (error 23).
TEST(DialogInput, DlgPos) {
  check_rows({
      {"dlgpos.client", "DIALOG\nWRITELINE CONSOLE,@DLGPOS(,WH)", "300|200\r\n", 0},
      {"dlgpos.element", "DIALOG\nWRITELINE CONSOLE,@DLGPOS(OK,tlwhi)", "10|20|30|40|%4096\r\n", 0},
      {"dlgpos.dialog_handle", "DIALOG\nWRITELINE CONSOLE,@DLGPOS(,I)", "%8192\r\n", 0},
      {"dlgpos.no_letters", "DIALOG\nWRITELINE CONSOLE,[@DLGPOS(OK)]", "[]\r\n", 0},
      {"dlgpos.unknown_element", "DIALOG\nWRITELINE CONSOLE,@DLGPOS(Nope,TW)", "0|0\r\n", 0},
  });
  RunResult r = run_dialog("DIALOG\nWRITELINE CONSOLE,@DLGPOS(OK,TXW)");
  EXPECT_EQ(r.errno_value, 13);
  r = run_dialog("DIALOG\nWRITELINE CONSOLE,@DLGPOS(9x,T)");
  EXPECT_EQ(r.errno_value, 23);
}

// @KEY gives byte 31 and the key code; a name without a key code is error 13. Without an
// application object the mouse is at 0,0 with no button down; @MSGPARAMS reads the last event.
TEST(DialogInput, KeyMouseAndEvent) {
  check_rows({
      {"key.letter", "WRITELINE CONSOLE,@KEY(a)",
       "\x1F"
       "A\r\n",
       0},
      {"key.function", "WRITELINE CONSOLE,@KEY(F1)",
       "\x1F"
       "p\r\n",
       0},
      {"key.modifier_dropped", "WRITELINE CONSOLE,@KEY(CTRL+S)",
       "\x1F"
       "S\r\n",
       0},
      {"key.none", "WRITELINE CONSOLE,@KEY(NOSUCHKEY)", "", 13},
      {"mouse.pos", "WRITELINE CONSOLE,[@MOUSEPOS()][@MOUSEPOS(yqx)]", "[0|0][0|0]\r\n", 0},
      {"mouse.down", "WRITELINE CONSOLE,[@MOUSEDOWN()][@MOUSEDOWN(LMR)]", "[][]\r\n", 0},
      {"msgparams.default", "SHELL\nWRITELINE CONSOLE,[@MSGPARAMS()][@MSGPARAMS(lxw)]",
       "[5|-3][-3|5]\r\n", 0},
  });
}

// ---- choosers answered by a stand-in user ---------------------------------------------------

struct FileAnswer {
  bool confirm = true;
  std::string name;  // what the user picks
  // What the chooser was shown.
  std::string filter, initial_dir, file_name;
  bool save = false, multi = false;
  int calls = 0;
  bool tear_down = false;  // the dialog goes away while the chooser is open
} g_file;

bool answer_file(TZRNFileDialog& c, bool save) {
  ++g_file.calls;
  if (g_file.tear_down) {
    DIALOG.clear();
    ACTIVEDLG = 0;
  }
  g_file.filter = c.Filter;
  g_file.initial_dir = c.InitialDir;
  g_file.file_name = c.FileName;
  g_file.save = save;
  g_file.multi = c.multi_select;
  if (g_file.confirm) c.FileName = g_file.name;
  return g_file.confirm;
}

class FileChooser : public testing::Test {
 protected:
  void SetUp() override {
    g_file = FileAnswer{};
    set_file_chooser_answer(answer_file);
  }
  void TearDown() override { set_file_chooser_answer(nullptr); }
};

// "*.ext" filters are expanded; a save chooser adds the first mask's extension of the first pair
// to a name typed without one; MULTI stays set on the dialog's kept chooser.
TEST_F(FileChooser, FilterSaveAndKeptSettings) {
  g_file.name = "/tmp/report";
  RunResult r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FILEDLG(*.txt,/tmp,report,SAVE)][@OK()]");
  EXPECT_EQ(r.out, "[/tmp/report.txt][1]\r\n");
  EXPECT_EQ(g_file.filter, "TXT files (*.txt)|*.txt");
  EXPECT_EQ(g_file.initial_dir, "/tmp");
  EXPECT_EQ(g_file.file_name, "report");
  EXPECT_TRUE(g_file.save);

  struct {
    const char* label;
    const char* filter;
    const char* chosen;
    const char* out;
  } rows[] = {
      {"save.all_files_adds_nothing", "", "/tmp/a", "[/tmp/a]\r\n"},
      {"save.named_pair", "Text|*.log;*.txt", "/tmp/a", "[/tmp/a.log]\r\n"},
      {"save.described_pair", "\"Pages (*.html)|*.html|All (*.*)|*.*\"", "/tmp/a",
       "[/tmp/a.html]\r\n"},
      {"save.keeps_typed_extension", "*.txt", "/tmp/a.md", "[/tmp/a.md]\r\n"},
      {"save.expansion_cuts_at_three", "*.html", "/tmp/a", "[/tmp/a.html]\r\n"},
  };
  for (const auto& row : rows) {
    g_file.name = row.chosen;
    r = run_dialog(std::string("DIALOG\nWRITELINE CONSOLE,[@FILEDLG(") + row.filter + ",,,save)]");
    EXPECT_EQ(r.out, row.out) << row.label;
  }
  EXPECT_EQ(g_file.filter, "HTM files (*.html)|*.html");

  g_file.name = "/tmp/x";
  r = run_dialog("DIALOG\n%1 = @FILEDLG(,,,MULTI)\n%2 = @FILEDLG()\nWRITELINE CONSOLE,[%2]");
  EXPECT_TRUE(g_file.multi) << "multi-selection stays on the kept chooser";
  EXPECT_FALSE(g_file.save);
  EXPECT_EQ(g_file.filter, "All files (*.*)|*.*");
  EXPECT_EQ(r.out, "[/tmp/x]\r\n") << "open chooser adds no extension";

  g_file.confirm = false;
  r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FILEDLG(*.txt,,a,SAVE)][@OK()]");
  EXPECT_EQ(r.out, "[][]\r\n");
}

// The start folder loses a trailing backslash, unless it ends a drive root or stands alone.
TEST_F(FileChooser, InitialFolderRule) {
  const struct {
    const char* label;
    const char* given;
    const char* stored;
  } rows[] = {
      {"folder.backslash_dropped", "C:\\Data\\", "C:\\Data"},
      {"drive_root.kept", "C:\\", "C:\\"},
      {"lone_backslash.kept", "\\", "\\"},
      {"slash_path.unchanged", "/tmp/", "/tmp/"},
      {"plain.unchanged", "/tmp", "/tmp"},
  };
  for (const auto& row : rows) {
    TZRNFileDialog chooser;
    chooser.SETINITIALDIR(row.given);
    EXPECT_EQ(chooser.InitialDir, row.stored) << row.label;
  }
}

// Regression: a dialog torn down while its chooser was open freed the chooser under the running
// call, which then wrote its answer into freed memory.
TEST_F(FileChooser, DialogTornDownWhileOpen) {
  g_file.name = "/tmp/kept.txt";
  g_file.tear_down = true;
  const RunResult r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FILEDLG(*.txt)][@OK()]");
  EXPECT_EQ(r.out, "[/tmp/kept.txt][1]\r\n");
  EXPECT_EQ(g_file.calls, 1);
}

struct ColourAnswer {
  bool confirm = true;
  int32_t pick = -1;  // -1: keep the colour the chooser starts with
  int32_t shown = 0;
  std::vector<std::string> custom;
} g_colour;

bool answer_colour(TZRNColorDialog& c) {
  g_colour.shown = c.Color;
  g_colour.custom = c.CustomColors;
  if (g_colour.confirm && g_colour.pick != -1) c.Color = g_colour.pick;
  return g_colour.confirm;
}

class ColourChooser : public testing::Test {
 protected:
  void SetUp() override {
    g_colour = ColourAnswer{};
    set_colour_chooser_answer(answer_colour);
  }
  void TearDown() override { set_colour_chooser_answer(nullptr); }
};

void stand_in_confirm(Level&) { g_colour.confirm = true; }

// The chosen colour in each COLORDLGMODE form, for a named and an unnamed colour.
TEST_F(ColourChooser, Modes) {
  struct {
    const char* label;
    const char* mode;
    int32_t pick;
    const char* out;
  } rows[] = {
      {"normal.named", "NORMAL", 0x0000FF, "RED"},
      {"hex.named", "HEXONLY", 0x0000FF, "$000000FF"},
      {"rgb.named", "RGBONLY", 0x0000FF, "255|0|0"},
      {"web.named", "WEBONLY", 0x0000FF, "#FF0000"},
      {"normal.unnamed", "NORMAL", 0x3080C0, "C08030"},
      {"hex.unnamed", "HEXONLY", 0x3080C0, "$003080C0"},
      {"rgb.unnamed", "RGBONLY", 0x3080C0, "192|128|48"},
      {"web.unnamed", "WEBONLY", 0x3080C0, "#C08030"},
      {"normal.silver_not_grey_alias", "NORMAL", 0xC0C0C0, "SILVER"},
  };
  for (const auto& row : rows) {
    g_colour.pick = row.pick;
    const RunResult r = run_dialog(std::string("OPTION COLORDLG,") + row.mode +
                                   "\nDIALOG\nWRITELINE CONSOLE,[@COLORDLG()][@OK()]");
    EXPECT_EQ(r.out, std::string("[") + row.out + "][1]\r\n") << row.label;
  }
}

// A cancelled chooser stays with the dialog and keeps its colour; a confirmed one is freed, so
// the next call starts from black again.
TEST_F(ColourChooser, KeptUntilConfirmed) {
  g_colour.confirm = false;
  const RunResult r = run_dialog(
      "DIALOG\n%1 = @COLORDLG(lime)\n%Z = @OK()\nWRITELINE CONSOLE,[%1][%Z]\nBEEP\n"
      "WRITELINE CONSOLE,[@COLORDLG()]\nWRITELINE CONSOLE,[@COLORDLG()]\n"
      "WRITELINE CONSOLE,[@COLORDLG(#102030)]");
  EXPECT_EQ(r.out, "[][]\r\n[LIME]\r\n[BLACK]\r\n[102030]\r\n");
}

// Custom colours go to the chooser as lines ColorI, ColorA, ColorJ, ... of $BBGGRR digits and
// come back to the list in their first order, as six hex digits red, green, blue; a list of
// fewer than sixteen colours is no error. A cancel leaves the list alone.
TEST_F(ColourChooser, CustomColoursRoundTrip) {
  g_colour.pick = 0x0000FF;
  const RunResult r = run_dialog(
      "LIST CREATE,3\nLIST ADD,3,red\nLIST ADD,3,#0080FF\nLIST ADD,3,0|0|128\n"
      "DIALOG\nWRITELINE CONSOLE,[@COLORDLG(,3)]\nWRITELINE CONSOLE,[@TEXT(3)]");
  EXPECT_EQ(g_colour.custom,
            (std::vector<std::string>{"ColorI=0000FF", "ColorA=FF8000", "ColorJ=800000"}));
  EXPECT_EQ(r.errno_value, 0);
  EXPECT_EQ(r.out, "[RED]\r\n[FF0000\r\n0080FF\r\n000080\r\n]\r\n");

  g_colour.confirm = false;
  const RunResult c = run_dialog(
      "LIST CREATE,3\nLIST ADD,3,red\nDIALOG\n%1 = @COLORDLG(,3)\nWRITELINE CONSOLE,[@TEXT(3)]");
  EXPECT_EQ(c.out, "[red\r\n]\r\n");

  // The kept chooser of the cancelled call gets the new list's colours in place of the old.
  const RunResult k = run_dialog(
      "LIST CREATE,3\nLIST ADD,3,red\nDIALOG\n%1 = @COLORDLG(,3)\nLIST CLEAR,3\nLIST ADD,3,lime\n"
      "BEEP\n%1 = @COLORDLG(,3)\nWRITELINE CONSOLE,[@TEXT(3)]");
  EXPECT_EQ(g_colour.custom, std::vector<std::string>{"ColorI=00FF00"});
  EXPECT_EQ(k.out, "[00FF00\r\n]\r\n");
}

struct FontAnswer {
  bool confirm = true;
  ChooserFont pick;
  ChooserFont shown;
  bool effects = false;
} g_font;

bool answer_font(TZRNFontDialog& c) {
  g_font.shown = c.Font;
  g_font.effects = c.Options[TZRNFontDialog::kEffects];
  if (g_font.confirm) c.Font = g_font.pick;
  return g_font.confirm;
}

class FontChooser : public testing::Test {
 protected:
  void SetUp() override {
    g_font = FontAnswer{};
    set_font_chooser_answer(answer_font);
  }
  void TearDown() override { set_font_chooser_answer(nullptr); }
};

// The chooser opens with the given font (sizes below 6 become 8, styles from "BIUS" in any
// case); the answer is face, size and style letters, and in the extended form the colour.
TEST_F(FontChooser, OpensWithAndAnswers) {
  g_font.pick.face = "Arial";
  g_font.pick.size = 12;
  g_font.pick.bold = g_font.pick.italic = true;
  RunResult r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FONTDLG(Serif,3,sxb?,red)][@OK()]");
  EXPECT_EQ(r.out, "[Arial|12|BI][1]\r\n");
  EXPECT_EQ(g_font.shown.face, "Serif");
  EXPECT_EQ(g_font.shown.size, 8);
  EXPECT_TRUE(g_font.shown.bold && g_font.shown.strikeout);
  EXPECT_FALSE(g_font.shown.italic || g_font.shown.underline);
  EXPECT_EQ(g_font.shown.colour, 0x0000FF);
  EXPECT_FALSE(g_font.effects);

  r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FONTDLG()]");
  EXPECT_EQ(g_font.shown.face, "Arial");
  EXPECT_EQ(g_font.shown.size, 8);

  g_font.pick.underline = g_font.pick.strikeout = true;
  g_font.pick.colour = 0x0000FF;
  r = run_dialog("OPTION FONTDLG,EXTENDED\nDIALOG\nWRITELINE CONSOLE,[@FONTDLG(Arial,12)]");
  EXPECT_TRUE(g_font.effects);
  EXPECT_EQ(r.out, "[Arial|12|BIUS|RED]\r\n");
  g_font.pick.colour = 0x3080C0;
  r = run_dialog("OPTION FONTDLG,EXTENDED\nDIALOG\nWRITELINE CONSOLE,[@FONTDLG(Arial,12)]");
  EXPECT_EQ(r.out, "[Arial|12|BIUS|03080C0]\r\n");

  g_font.confirm = false;
  r = run_dialog("DIALOG\nWRITELINE CONSOLE,[@FONTDLG(Arial,12)][@OK()]");
  EXPECT_EQ(r.out, "[][]\r\n");
}

}  // namespace
}  // namespace zrn::test
