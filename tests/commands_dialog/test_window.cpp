// Window lookup, the WINDOW command and the @WIN functions over stand-in own windows: two
// dialog forms (the first with an edit element) and the window system that lists them.
#include <string>
#include <vector>

#include "support/ascii.h"
#include "support/window_lookup.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

// Drives window commands through real script runs and checks what reaches two forms and an edit
// element that stand in for own windows. The controls keep their geometry and log the calls made
// on them, so a test compares script output, stored fields and the log. The fixture points g_win
// at its own set of windows and installs callbacks that read through it, so g_win must stay set
// for as long as they are installed. Each script starts with a DIALOG line, which registers both
// forms as dialogs before the commands under test run.
class FakeControl : public OwnControl {
 public:
  FakeControl(bool form, std::string cls, std::string text)
      : m_form(form), m_class(std::move(cls)), m_text(std::move(text)) {}
  // The object's address is its handle, so it is unique and stays valid only while the control
  // stays in place.
  uint64_t handle() const override { return reinterpret_cast<uintptr_t>(this); }
  bool is_form() const override { return m_form; }
  std::string class_name() const override { return m_class; }
  // Only forms report a window class; for the edit, @WINCLASS is expected to answer with
  // class_name() instead.
  bool has_win_class() const override { return m_form; }
  std::string ZRNWINCLASSNAME() const override { return win_class; }
  std::string text() const override { return m_text; }
  void set_text(const std::string& t) override { m_text = t; }
  std::vector<OwnControl*> windowed_children() const override { return children; }
  int32_t left() const override { return x; }
  int32_t top() const override { return y; }
  int32_t width() const override { return w; }
  int32_t height() const override { return h; }
  // The fixed offset of 100 and 50 tells screen positions from parent-relative ones: an edit at
  // 5,1 must come out as 105,51.
  void screen_origin(int32_t& sx, int32_t& sy) const override {
    sx = x + 100;
    sy = y + 50;
  }
  void set_bounds(int32_t l, int32_t t, int32_t ww, int32_t hh) override {
    x = l, y = t, w = ww, h = hh;
  }
  FormBorder border() const override { return frame; }
  int32_t window_state() const override { return state; }
  // The state is stored as well as logged, so one verb can change what a later one does.
  void set_window_state(int32_t s) override {
    state = s;
    actions += "state" + std::to_string(s) + " ";
  }
  // Visibility is only logged; no field remembers it.
  void set_visible(bool v) override { actions += v ? "show " : "hide "; }
  void bring_to_front() override { actions += "front "; }
  void set_stay_on_top() override { actions += "ontop "; }
  void close() override { actions += "close "; }
  bool can_focus() const override { return true; }
  void set_focus() override { actions += "focus "; }

  std::string win_class;
  std::vector<OwnControl*> children;
  // The expected logs tie state 1 to NORMAL, 2 to ICONIZE and 3 to MAXIMIZE.
  int32_t x = 0, y = 0, w = 0, h = 0, state = 1;
  FormBorder frame = FormBorder::kNone;
  std::string actions;

 private:
  bool m_form;
  std::string m_class, m_text;
};

struct Windows {
  FakeControl main{true, "TZRNDialog", "Main Window"};
  FakeControl edit{false, "TZRNEdit", "typed"};
  // The title is a number with no dialog behind it, which lets "99" test the fallback from dialog
  // numbers to titles.
  FakeControl tools{true, "TZRNDialog", "99"};
  uint64_t foreground = 0;
  std::string sent;
}* g_win = nullptr;

std::string hs(const FakeControl& c) { return "%" + std::to_string(c.handle()); }

class FakeDialog : public ScriptDialog {
 public:
  explicit FakeDialog(FakeControl* form) : m_form(form) {}
  uint64_t window_handle() const override { return m_form->handle(); }
  // The answer is the shared edit whichever form the dialog wraps, and 0 for any other name.
  uint64_t CONTROLHANDLE(std::string_view name) override {
    return ascii_iequal(name, "Edit") ? g_win->edit.handle() : 0;
  }

 private:
  FakeControl* m_form;
};

// DIALOG: both forms become dialogs 0 and 1, the first is current.
void stand_in_dialogs(Level&) {
  // The dialog objects only borrow the forms, which belong to the fixture and outlive the run.
  DIALOG.push_back(std::make_unique<FakeDialog>(&g_win->main));
  DIALOG.push_back(std::make_unique<FakeDialog>(&g_win->tools));
  ACTIVEDLG = 0;
  DLGSHOWING = true;
}
constexpr CommandEntry kStandIns[] = {{'6', stand_in_dialogs}};
const HandlerGroup kStandInGroup{"window-test", kStandIns, {}};

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    g_win = &m_windows;
    m_windows.main.children = {&m_windows.edit};
    m_windows.main.x = 30, m_windows.main.y = 40, m_windows.main.w = 200, m_windows.main.h = 100;
    // The sizeable frame makes outer sizes larger than stored ones, by 16 across and 39 down in
    // the position test; tools keeps no frame and gets no extras.
    m_windows.main.frame = FormBorder::kSizeable;
    m_windows.edit.x = 5, m_windows.edit.y = 6, m_windows.edit.w = 70, m_windows.edit.h = 20;
    // The padding must be trimmed: lookups match "#MYCLASS" and answers read "#MyClass".
    m_windows.tools.win_class = "  MyClass ";
    m_windows.tools.x = 1, m_windows.tools.y = 2, m_windows.tools.w = 3, m_windows.tools.h = 4;
    WindowSystem s;
    s.forms = [] { return std::vector<OwnControl*>{&g_win->main, &g_win->tools}; };
    s.foreground = [] { return g_win->foreground; };
    s.at_point = [](int32_t x, int32_t y) { return x == 1 && y == 2 ? g_win->tools.handle() : 0; };
    // The last argument carries the address of the text, which is copied into sent so that the
    // test can compare it after the run.
    s.send_message = [](uint64_t, int32_t msg, int64_t wp, int64_t lp) -> int64_t {
      g_win->sent = std::to_string(msg) + " " + std::to_string(wp) + " " +
                    reinterpret_cast<const char*>(static_cast<intptr_t>(lp));
      return 42;
    };
    set_window_system(s);
  }
  void TearDown() override {
    // The callbacks go before the pointer is cleared, because they dereference g_win.
    set_window_system({});
    g_win = nullptr;
  }
  // Every call registers the dialogs again, but the forms are the fixture's, so moves and titles
  // carry over to later runs in the same test.
  RunResult run(const std::string& source) {
    return run_with_groups("DIALOG\n" + source, {&kStandInGroup});
  }
  std::string out_of(const std::string& source) {
    const RunResult r = run(source);
    EXPECT_EQ(r.errno_value, 0) << source;
    return r.out;
  }
  Windows m_windows;
};

// A spec names a dialog by number (falling back to titles), a form by title or class (letter
// case ignored), any own control by "%" handle, an element of the current dialog by "~" name.
TEST_F(WindowTest, FindWin) {
  const std::string main = hs(m_windows.main), tools = hs(m_windows.tools),
                    edit = hs(m_windows.edit);
  struct {
    const char* label;
    std::string spec;
    std::string out;
  } rows[] = {
      {"find.dialog_number", "0", main},
      {"find.second_dialog", "1", tools},
      {"find.number_falls_back_to_title", "99", tools},
      {"find.no_such_number", "7", ""},
      {"find.title_ignores_case", "MAIN window", main},
      {"find.class_default", "#tzrndialog", main},
      {"find.class_trimmed", "#MYCLASS", tools},
      {"find.unknown_handle", "%12345", ""},
      {"find.element", "~edit", edit},
      {"find.lone_prefixes", "#", ""},
      {"find.lone_percent", "%", ""},
      {"find.lone_tilde", "~", ""},
      {"find.desktop", "desktop", ""},
  };
  for (const auto& row : rows) {
    // The brackets make an empty answer visible as "[]".
    EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINEXISTS(" + row.spec + ")]"), "[" + row.out + "]\r\n")
        << row.label;
  }
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINEXISTS(0,Button)]"), "[]\r\n") << "no child lookup";
  // The edit is not in the forms list, only among main's children, so finding it by handle has to
  // go below the top level.
  EXPECT_EQ(out_of("%1 = @WINEXISTS(~edit)\nWRITELINE CONSOLE,[@WINEXISTS(%1)]"),
            "[" + edit + "]\r\n")
      << "a handle from an earlier answer";
}

// Verbs act through the window's show states; OK says whether the window was found. SETTEXT
// leaves OK alone; ON is found inside ICONIZE and is no verb.
TEST_F(WindowTest, WindowVerbs) {
  struct {
    const char* label;
    const char* line;
    const char* actions;  // on the main form
    const char* out;
  } rows[] = {
      {"verb.activate", "WINDOW ACTIVATE,0", "show front ", "[1]"},
      {"verb.maximize", "WINDOW MAXIMIZE,0", "show state3 ", "[1]"},
      {"verb.iconize", "WINDOW ICONIZE,0", "state2 ", "[1]"},
      {"verb.normal", "WINDOW NORMAL,0", "show state1 ", "[1]"},
      {"verb.ontop", "WINDOW ONTOP,0", "ontop ", "[1]"},
      {"verb.close_abbrev", "WINDOW CL,0", "close ", "[1]"},
      {"verb.hide", "WINDOW HIDE,0", "hide ", "[1]"},
      {"verb.not_found", "WINDOW HIDE,Nothing", "", "[]"},
      {"verb.flash", "WINDOW FLASH,0", "", "[1]"},
      {"verb.send", "WINDOW SEND,0,abc", "", "[]"},
  };
  for (const auto& row : rows) {
    // Only the log is reset. The state carries over, so ICONIZE leaves 2 until the NORMAL row sets
    // 1, and an ACTIVATE row placed between them would also log "state1 ".
    m_windows.main.actions.clear();
    // OK is saved in %Z first, since WRITELINE sets it too.
    EXPECT_EQ(out_of(std::string(row.line) + "\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]"),
              std::string(row.out) + "\r\n")
        << row.label;
    EXPECT_EQ(m_windows.main.actions, row.actions) << row.label;
  }
  m_windows.main.state = 2;
  m_windows.main.actions.clear();
  out_of("WINDOW ACTIVATE,0");
  EXPECT_EQ(m_windows.main.actions, "state1 show front ") << "a minimised form is restored first";
  out_of("WINDOW ACTIVATE,~edit\nWINDOW HIDE,~edit");
  EXPECT_EQ(m_windows.edit.actions, "focus hide ");

  EXPECT_EQ(out_of("WINDOW SETTEXT,0,New title\nWRITELINE CONSOLE,[@WINTEXT(0)]"),
            "[New title]\r\n");
  // Error 14 means the verb was not accepted; error 2 below means it was, but a required parameter
  // is missing.
  EXPECT_EQ(run("WINDOW ON,0").errno_value, 14);
  EXPECT_EQ(run("WINDOW S,0").errno_value, 14);
  EXPECT_EQ(run("WINDOW HIDE").errno_value, 2);
  EXPECT_EQ(run("WINDOW SEND,0").errno_value, 2);
  EXPECT_EQ(run("WINDOW CLICK,0,5").errno_value, 2);
}

// Sizes a script gives for a form are outer sizes (frame extras taken off); negative positions
// and sizes not given keep the current values; an element moves within its parent.
TEST_F(WindowTest, PositionAndRect) {
  // The outer 416 by 339 loses the frame's 16 and 39 and is stored as 400 by 300; @WINPOS adds
  // them back. The -1 values keep 30 and 40, and the final 1 is the window state.
  EXPECT_EQ(out_of("WINDOW POSITION,0,-1,-1,416,339\n%Z = @OK()\n"
                   "WRITELINE CONSOLE,[%Z][@WINPOS(0,LTWHS)]"),
            "[1][30|40|416|339|1]\r\n");
  EXPECT_EQ(m_windows.main.w, 400);
  EXPECT_EQ(m_windows.main.h, 300);
  // The vertical position comes first: 10 goes to y and 20 to x.
  out_of("WINDOW POSITION,0,10,20");
  EXPECT_EQ(m_windows.main.y, 10);
  EXPECT_EQ(m_windows.main.x, 20);
  EXPECT_EQ(m_windows.main.w, 400) << "size kept";
  out_of("WINDOW POSITION,~edit,1");
  EXPECT_EQ(m_windows.edit.y, 1);
  EXPECT_EQ(m_windows.edit.x, 5);
  EXPECT_EQ(m_windows.edit.w, 70);
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINPOS(~edit,LTWH)]"), "[105|51|70|20]\r\n")
      << "screen position";
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINPOS(1,WH)]"), "[3|4]\r\n") << "no frame, no extras";
  // An unknown window gives an empty answer and a false OK, not a script error, whereas an unknown
  // letter such as X below is error 13.
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINPOS(Nothing,LT)][@OK()]"), "[][]\r\n");
  EXPECT_EQ(out_of("WINDOW POSITION,Nothing,1,1\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]"), "[]\r\n");
  EXPECT_EQ(run("WRITELINE CONSOLE,[@WINPOS(0,LX)]").errno_value, 13);
}

// Class, text, handle and foreground answers; the point query; the folders; messages.
TEST_F(WindowTest, WindowFunctions) {
  m_windows.foreground = m_windows.tools.handle();
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINACTIVE(IC)][@WINACTIVE()]"),
            "[" + hs(m_windows.tools) + "|#MyClass][99]\r\n");
  // Main's own window class is empty, so its answer also comes from class_name().
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINCLASS(0)][@WINCLASS(~edit)][@WINCLASS(Nothing)]"),
            "[#TZRNDialog][#TZRNEdit][]\r\n");
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINTEXT(~edit)][@WINDOW(0)]"), "[typed][]\r\n");
  // A point that hits nothing gives "%0", not an empty answer.
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINATPOINT(1,2)][@WINATPOINT(5,5)]"),
            "[" + hs(m_windows.tools) + "][%0]\r\n");
  EXPECT_EQ(run("WRITELINE CONSOLE,@WINATPOINT(a,2)").errno_value, 13);
  EXPECT_EQ(run("WRITELINE CONSOLE,@WINATPOINT(1,b)").errno_value, 13);
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@WINDIR()][@WINDIR(system)]"), "[][]\r\n");
  const std::string temp = out_of("WRITELINE CONSOLE,@WINDIR(TEMP)");
  // The output ends in "\r\n", so size() - 3 is the path's last character: in "/tmp\r\n", 6 - 3 =
  // 3 picks the "p". Only the root may end in a slash.
  EXPECT_TRUE(temp == "/\r\n" || temp[temp.size() - 3] != '/') << temp;

  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@SENDMSG(0,1024,7,hello)]"), "[42]\r\n");
  EXPECT_EQ(m_windows.sent, "1024 7 hello");
  // With no window found the result is 0 and no error; a message number of 0 or one that is not a
  // number is error 13.
  EXPECT_EQ(out_of("WRITELINE CONSOLE,[@SENDMSG(Nothing,1024,7,x)]"), "[0]\r\n");
  EXPECT_EQ(run("WRITELINE CONSOLE,@SENDMSG(0,0,1,2)").errno_value, 13);
  EXPECT_EQ(run("WRITELINE CONSOLE,@SENDMSG(0,abc,1,2)").errno_value, 13);
}

}  // namespace
}  // namespace zrn::test
