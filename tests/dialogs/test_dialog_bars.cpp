// PROGRESS, STATUS and TAB elements in-process: their creation items and options (named styles,
// the packed option words, the panel syntax, DESIGN wiring), what SET and CLEAR do to them, and
// real clicks on a shown dialog: a chosen tab queues a click named after its caption.
#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <initializer_list>
#include <memory>

#include "controls/progress_bar.h"
#include "controls/status_bar.h"
#include "controls/tab_strip.h"
#include "dialogs/dialog_list.h"
#include "dialogs/dialog_module.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"
#include "tests/engine/engine_test_util.h"

namespace zrn {
namespace {

std::string block(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b;
}

class DialogBars : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    ERRNO = 0;
  }
  // A dialog outside the engine's list, with one named style "Bold" (bold, no colours) and one
  // "Navy" (navy on white text colour -1 or red).
  TZRNDialog& dialog(const std::string& styles = "") {
    m_dialog = std::make_unique<TZRNDialog>(nullptr, nullptr);
    m_dialog->INITDLG("Bars", 10, 10, 300, 200, styles);
    TStyle bold;
    bold.name = "Bold";
    bold.bold = true;
    TStyle navy;
    navy.name = "Navy";
    navy.background = 0x800000;
    TStyle red_text;
    red_text.name = "RedText";
    red_text.text_colour = 0x0000FF;
    m_dialog->styles = {bold, navy, red_text};
    return *m_dialog;
  }
  template <typename T>
  T* add(TZRNDialog& d, std::initializer_list<std::string> items, const std::string& name) {
    d.CREATECONTROL(block(items));
    return dynamic_cast<T*>(d.element(name));
  }

 private:
  std::unique_ptr<TZRNDialog> m_dialog;
};

// Panels: entries trimmed; "[" starts a width (80 without digits; the scan leaves the last
// character alone) and an alignment letter; without "[" every panel but the first is centred;
// one more empty 80-wide panel follows. No "|" makes one simple text.
TEST_F(DialogBars, StatusPanelsFromTheirText) {
  struct PanelRow {
    std::string text;
    int32_t width;
    TAlignment alignment;
  };
  const struct {
    const char* label;
    const char* spec;
    std::vector<PanelRow> panels;
  } rows[] = {
      {"panels.widths_and_alignment", "File[200]|Line[60R]|Col",
       {{"File", 200, TAlignment::taLeftJustify}, {"Line", 60, TAlignment::taRightJustify},
        {"Col", 80, TAlignment::taCenter}, {"", 80, TAlignment::taLeftJustify}}},
      {"panels.unclosed_bracket", "A|B[100",
       {{"A", 80, TAlignment::taLeftJustify}, {"B", 10, TAlignment::taLeftJustify}, {"", 80, TAlignment::taLeftJustify}}},
      {"panels.trimmed_letter_only", " X [c] | Y ",
       {{"X", 80, TAlignment::taCenter}, {"Y", 80, TAlignment::taCenter}, {"", 80, TAlignment::taLeftJustify}}},
      {"panels.empty_entries", "|",
       {{"", 80, TAlignment::taLeftJustify}, {"", 80, TAlignment::taCenter}, {"", 80, TAlignment::taLeftJustify}}},
      {"panels.huge_width_capped", "A[99999999999999]|B",
       {{"A", 1 << 24, TAlignment::taLeftJustify}, {"B", 80, TAlignment::taCenter}, {"", 80, TAlignment::taLeftJustify}}},
  };
  for (const auto& r : rows) {
    TZRNDialog& d = dialog();
    auto* s = add<TZRNStatus>(d, {"STATUS", "sb", r.spec}, "SB");
    ASSERT_NE(s, nullptr) << r.label;
    EXPECT_FALSE(s->SimplePanel()) << r.label;
    ASSERT_EQ(s->Panels().Count(), static_cast<int>(r.panels.size())) << r.label;
    for (size_t i = 0; i < r.panels.size(); ++i) {
      const TMacStatusPanel* p = s->Panels().GETITEM(static_cast<int>(i));
      EXPECT_EQ(p->Text(), r.panels[i].text) << r.label << " panel " << i;
      EXPECT_EQ(p->Width(), r.panels[i].width) << r.label << " panel " << i;
      EXPECT_EQ(p->Alignment(), r.panels[i].alignment) << r.label << " panel " << i;
    }
  }
  TZRNDialog& d = dialog();
  auto* s = add<TZRNStatus>(d, {"STATUS", "SB", " Ready "}, "SB");
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->SimplePanel());
  EXPECT_EQ(s->SimpleText(), " Ready ") << "simple.text_as_given";
  EXPECT_EQ(ERRNO, 0);
}

// The name is upper-cased and must be an identifier not yet in use (else 21 and no bar); the
// style item is a style name or error 16; the size grip follows RESIZABLE; the bar is docked.
TEST_F(DialogBars, StatusNameStyleAndGrip) {
  TZRNDialog& d = dialog("RESIZABLE");
  auto* s = add<TZRNStatus>(d, {"STATUS", "sb", "Ready", "Bold"}, "SB");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Name(), "SB");
  EXPECT_TRUE(s->Font().Style & fsBold) << "style.font_part";
  EXPECT_TRUE(s->SizeGrip) << "grip.resizable";
  EXPECT_EQ(s->Top(), d.ClientHeight() - 24) << "dock.bottom";
  EXPECT_EQ(s->Width(), d.ClientWidth()) << "dock.width";
  EXPECT_EQ(ERRNO, 0);
  const int before = d.ComponentCount();
  const struct {
    const char* label;
    std::string name;
  } refused[] = {{"name.not_identifier", "1SB"}, {"name.in_use", "Sb"}, {"name.empty", ""}};
  for (const auto& r : refused) {
    ERRNO = 0;
    d.CREATECONTROL(block({"STATUS", r.name, "x"}));
    EXPECT_EQ(ERRNO, 21) << r.label;
    EXPECT_EQ(d.ComponentCount(), before) << r.label << ": nothing added";
  }
  ERRNO = 0;
  auto* other = add<TZRNStatus>(d, {"STATUS", "SB2", "x", "NoSuchStyle"}, "SB2");
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(ERRNO, 16) << "style.unknown";

  TZRNDialog& fixed = dialog();
  auto* f = add<TZRNStatus>(fixed, {"STATUS", "SB", "x"}, "SB");
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->SizeGrip) << "grip.fixed_size";
  EXPECT_FALSE(f->OnClick) << "events.none_outside_design";
  TZRNDialog& design = dialog("DESIGN");
  EXPECT_TRUE(add<TZRNStatus>(design, {"STATUS", "SB", "x"}, "SB")->OnClick) << "events.design_click";
}

// Options: a style gives both colours when its background is set (a text colour of -1 leaves the
// filled part automatic); the cursor test comes before the option words, which count by their
// first three characters at the first place they occur.
TEST_F(DialogBars, ProgressOptions) {
  const struct {
    const char* label;
    std::string option;
    int32_t err;
    TProgressBarOrientation orientation;
    bool smooth, click;
  } rows[] = {
      {"option.vertical", "VERTICAL", 0, TProgressBarOrientation::pbVertical, false, false},
      {"option.ver", "ver", 0, TProgressBarOrientation::pbVertical, false, false},
      {"option.horizontal_prefix", "HO", 0, TProgressBarOrientation::pbHorizontal, false, false},
      {"option.hor", "HOR", 0, TProgressBarOrientation::pbHorizontal, false, false},
      {"option.smooth", "SMOOTH", 0, TProgressBarOrientation::pbHorizontal, true, false},
      {"option.click", "click", 0, TProgressBarOrientation::pbHorizontal, false, true},
      {"option.unknown", "SIDEWAYS", 16, TProgressBarOrientation::pbHorizontal, false, false},
      {"option.fragment_inside_smooth", "OTH", 16, TProgressBarOrientation::pbHorizontal, false, false},
      {"option.cursor_name", "HAND", 0, TProgressBarOrientation::pbHorizontal, false, false},
      // Single letters are fragments of the cursor table (VSPLIT, HSPLIT), and that test comes
      // first: they are taken as (unknown, so default) cursor names.
      {"option.v_is_a_cursor_name", "V", 0, TProgressBarOrientation::pbHorizontal, false, false},
      {"option.h_is_a_cursor_name", "H", 0, TProgressBarOrientation::pbHorizontal, false, false},
  };
  for (const auto& r : rows) {
    TZRNDialog& d = dialog();
    ERRNO = 0;
    auto* p = add<TZRNProgress>(d, {"PROGRESS", "P1", "", "", "", "", "40", "", r.option}, "P1");
    ASSERT_NE(p, nullptr) << r.label;
    EXPECT_EQ(ERRNO, r.err) << r.label;
    EXPECT_EQ(p->Orientation(), r.orientation) << r.label;
    EXPECT_EQ(p->Smooth, r.smooth) << r.label;
    EXPECT_EQ(static_cast<bool>(p->OnClick), r.click) << r.label;
    EXPECT_EQ(p->Position(), 40) << r.label;
    EXPECT_EQ(p->Cursor() != 0, r.option == "HAND") << r.label;
  }
  TZRNDialog& d = dialog();
  auto* p = add<TZRNProgress>(d, {"PROGRESS", "P1", "1", "2", "", "", "250", "tip", "Navy"}, "P1");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Width(), 150) << "geometry.default_width";
  EXPECT_EQ(p->Height(), 24) << "geometry.default_height";
  EXPECT_EQ(p->Position(), 100) << "position.kept_within_range";
  EXPECT_EQ(p->Hint(), "tip");
  EXPECT_EQ(p->BarColor(), 0x800000) << "style.bar";
  EXPECT_EQ(p->SelectionColor(), -1) << "style.text_minus_one_as_it_comes";
  auto* q = add<TZRNProgress>(d, {"PROGRESS", "P2", "", "", "", "", "x", "", "RedText"}, "P2");
  EXPECT_EQ(q->Position(), 0) << "position.not_a_number";
  EXPECT_EQ(q->BarColor(), clDefault) << "style.without_background_changes_nothing";

  TZRNDialog& dark = dialog("DARK");
  auto* dp = add<TZRNProgress>(dark, {"PROGRESS", "P1"}, "P1");
  EXPECT_EQ(dp->BarColor(), 0x2B2B2B) << "dark.bar";
  EXPECT_EQ(dp->SelectionColor(), 0xD77800) << "dark.selection";
  auto* dn = add<TZRNProgress>(dark, {"PROGRESS", "P2", "", "", "", "", "", "", "Navy"}, "P2");
  EXPECT_EQ(dn->BarColor(), 0x800000) << "dark.style_wins";
  TZRNDialog& design = dialog("DESIGN");
  EXPECT_TRUE(add<TZRNProgress>(design, {"PROGRESS", "P1"}, "P1")->OnClick) << "events.design_click";
}

// Tabs: one per entry (an empty list makes one tab without caption); a style gives its font and,
// when it has either colour, the strip's style colours; MULTI before the cursor test.
TEST_F(DialogBars, TabOptions) {
  TZRNDialog& d = dialog();
  auto* t = add<TZRNTab>(d, {"TAB", "T1", "", "", "", "", "A|B|C", "", "multi", "Navy"}, "T1");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Tabs(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(t->TabIndex(), 0);
  EXPECT_EQ(t->Width(), 220);
  EXPECT_EQ(t->Height(), 140);
  EXPECT_TRUE(t->MultiLine) << "option.multi";
  EXPECT_TRUE(t->styled()) << "style.background";
  EXPECT_EQ(t->style_background(), 0x800000);
  EXPECT_EQ(t->style_text(), -1);
  EXPECT_TRUE(t->OnChange) << "events.change_outside_design";
  EXPECT_FALSE(t->OnMouseDown);
  EXPECT_EQ(ERRNO, 0);

  auto* e = add<TZRNTab>(d, {"TAB", "T2", "", "", "", "", "", "", "Bold", "NOSUCH"}, "T2");
  EXPECT_EQ(e->Tabs(), (std::vector<std::string>{""})) << "list.empty_makes_one_tab";
  EXPECT_FALSE(e->styled()) << "style.no_colours";
  EXPECT_TRUE(e->Font().Style & fsBold) << "style.font";
  EXPECT_EQ(ERRNO, 16) << "option.unknown";
  auto* r = add<TZRNTab>(d, {"TAB", "T3", "", "", "", "", "X", "", "RedText"}, "T3");
  EXPECT_TRUE(r->styled()) << "style.text_colour_only";
  EXPECT_EQ(r->style_background(), -1);

  TZRNDialog& design = dialog("DESIGN");
  auto* dt = add<TZRNTab>(design, {"TAB", "T1", "", "", "", "", "A|B"}, "T1");
  EXPECT_TRUE(dt->OnMouseDown) << "events.design_mouse_down";
  EXPECT_FALSE(dt->OnChange);
}

// SET and CLEAR: STATUS panels split at TAB (the last piece takes the rest, later panels are
// emptied); PROGRESS takes a number kept in range; TAB selects the last tab of that caption.
// None of the three answers @DLGTEXT, and TAB has no CLEAR.
TEST_F(DialogBars, SetAndClear) {
  TZRNDialog& d = dialog();
  d.CREATECONTROL(block({"STATUS", "SB", "A|B"}));
  auto* s = dynamic_cast<TZRNStatus*>(d.element("SB"));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->Panels().Count(), 3);
  auto texts = [&] {
    std::vector<std::string> v;
    for (int i = 0; i < s->Panels().Count(); ++i) v.push_back(s->Panels().GETITEM(i)->Text());
    return v;
  };
  using V = std::vector<std::string>;
  const struct {
    const char* label;
    std::string value;
    V expected;
  } status_rows[] = {
      {"status.one_per_panel", "x\ty\tz", {"x", "y", "z"}},
      {"status.extra_pieces_dropped", "1\t2\t3\t4", {"1", "2", "3"}},
      {"status.rest_then_empty", "only", {"only", "", ""}},
      {"status.empty_pieces", "\t\tz", {"", "", "z"}},
  };
  for (const auto& r : status_rows) {
    EXPECT_TRUE(d.SETCONTROLTEXT("sb", r.value)) << r.label;
    EXPECT_EQ(texts(), r.expected) << r.label;
  }
  EXPECT_TRUE(d.CLEARCONTROLTEXT("SB", false));
  EXPECT_EQ(texts(), (V{"", "", ""})) << "status.clear";

  d.CREATECONTROL(block({"STATUS", "S2", "Ready"}));
  auto* simple = dynamic_cast<TZRNStatus*>(d.element("S2"));
  EXPECT_TRUE(d.SETCONTROLTEXT("S2", "a\tb"));
  EXPECT_EQ(simple->SimpleText(), "a\tb") << "status.simple_takes_all";
  d.CLEARCONTROLTEXT("S2", true);
  EXPECT_EQ(simple->SimpleText(), "") << "status.clearsel_clears_too";

  d.CREATECONTROL(block({"PROGRESS", "P1"}));
  auto* p = dynamic_cast<TZRNProgress*>(d.element("P1"));
  const struct {
    const char* label;
    std::string value;
    int32_t expected;
  } progress_rows[] = {
      {"progress.number", "70", 70}, {"progress.not_a_number", "abc", 0}, {"progress.above", "250", 100},
      {"progress.below", "-5", 0}, {"progress.low_32_bits", "4294967346", 50},
  };
  for (const auto& r : progress_rows) {
    EXPECT_TRUE(d.SETCONTROLTEXT("P1", r.value)) << r.label;
    EXPECT_EQ(p->Position(), r.expected) << r.label;
  }
  d.SETCONTROLTEXT("P1", "70");
  d.CLEARCONTROLTEXT("P1", false);
  EXPECT_EQ(p->Position(), 0) << "progress.clear";

  d.CREATECONTROL(block({"TAB", "T1", "", "", "", "", "Alpha|Beta|alpha"}));
  auto* t = dynamic_cast<TZRNTab*>(d.element("T1"));
  EXPECT_TRUE(d.SETCONTROLTEXT("T1", "BETA"));
  EXPECT_EQ(t->TabIndex(), 1) << "tab.case_ignored";
  EXPECT_TRUE(d.SETCONTROLTEXT("T1", "Alpha"));
  EXPECT_EQ(t->TabIndex(), 2) << "tab.last_equal_wins";
  EXPECT_TRUE(d.SETCONTROLTEXT("T1", "Gamma"));
  EXPECT_EQ(t->TabIndex(), 2) << "tab.no_such_caption";

  ERRNO = 0;
  for (const char* name : {"SB", "P1", "T1"}) {
    ERRNO = 0;
    EXPECT_EQ(d.GETCONTROLTEXT(name), "") << name;
    EXPECT_EQ(ERRNO, 23) << "get." << name;
  }
  ERRNO = 0;
  d.CLEARCONTROLTEXT("T1", false);
  EXPECT_EQ(ERRNO, 23) << "tab.no_clear";
}

// ---- real clicks on a shown dialog -----------------------------------------------------------

void pump() { QCoreApplication::processEvents(); }

void later(int ms, std::function<void(TZRNDialog&)> act) {
  QTimer::singleShot(ms, [act] {
    if (TZRNDialog* d = dialog_at(0)) act(*d);
  });
}

// The middle of a tab of the strip, in its window's coordinates.
QPoint tab_point(TMacTab* t, int index) {
  QImage scratch(1, 1, QImage::Format_RGB32);
  QPainter painter(&scratch);
  TCanvas canvas(&painter);
  TRect header;
  TMacTab::TabRects tabs{};
  t->LAYOUT(canvas, header, tabs);
  const TRect& r = tabs[static_cast<size_t>(index)];
  return t->widget()->mapTo(t->widget()->window(), QPoint((r.Left + r.Right) / 2, 12));
}

void click_tab(TZRNDialog& d, const char* name, int index) {
  auto* t = static_cast<TMacTab*>(d.element(name));
  QTest::mouseClick(t->widget()->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, tab_point(t, index));
}

class DialogBarClicks : public testing::Test {
 protected:
  void SetUp() override {
    test::ui_app();
    install_dialog_module();
    set_message_pump(&pump);
  }
};

// Choosing a tab queues <caption>CLICK with the element's name as the click name; choosing the
// chosen tab again queues nothing; a PROGRESS with CLICK queues <name>CLICK.
TEST_F(DialogBarClicks, TabClickNamedAfterTheTab) {
  later(100, [](TZRNDialog& d) {
    click_tab(d, "T1", 1);
    click_tab(d, "T1", 1);
  });
  later(250, [](TZRNDialog& d) {
    QWidget* p = d.element("P1")->widget();
    QTest::mouseClick(p->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, p->mapTo(p->window(), QPoint(20, 8)));
  });
  later(400, [](TZRNDialog& d) { click_tab(d, "T1", 0); });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,220\n"
      "DIALOG ADD,TAB,T1,10,10,250,150,General|Options|About\n"
      "DIALOG ADD,PROGRESS,P1,180,10,150,16,30,,CLICK\n"
      "DIALOG SHOW\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()][@CLICK(N)]\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()][@CLICK(N)]\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()]\n"
      "WAIT 0.2\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[OPTIONSCLICK][T1]\r\n[P1CLICK][P1]\r\n[GENERALCLICK]\r\n[]\r\n");
  EXPECT_EQ(r.errno_value, 0);
}

// Regression: showing a dialog raised every element in creation order, so a tab strip added after
// a button covered it and took its clicks. Elements without a window stay below windowed ones.
TEST_F(DialogBarClicks, ButtonAddedBeforeTheStripStaysOnTop) {
  later(100, [](TZRNDialog& d) {
    QWidget* b = d.element("B1")->widget();
    QTest::mouseClick(b->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, b->mapTo(b->window(), QPoint(10, 10)));
  });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200\n"
      "DIALOG ADD,BUTTON,B1,60,30,80,24\n"
      "DIALOG ADD,TAB,T1,10,10,250,150,General|Options\n"
      "DIALOG SHOW\n"
      "WAIT EVENT,2\nWRITELINE CONSOLE,[@EVENT()]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[B1BUTTON]\r\n");
}

// In a DESIGN dialog a tab strip reports mouse-downs under its own name, with the button.
TEST_F(DialogBarClicks, DesignTabClickNamedAfterTheElement) {
  later(100, [](TZRNDialog& d) { click_tab(d, "T1", 1); });
  const test::RunResult r = test::run_with_groups(
      "DIALOG CREATE,Main,-1,0,300,200,DESIGN\n"
      "DIALOG ADD,TAB,T1,10,10,250,150,General|Options\n"
      "DIALOG SHOW\n"
      "WAIT EVENT\nWRITELINE CONSOLE,[@EVENT()][@CLICK(B)]\n",
      {&dialogs_group()});
  EXPECT_EQ(r.out, "[T1CLICK][LEFT]\r\n");
}

}  // namespace
}  // namespace zrn
