// DIALOG ADD,STYLE records: sizes up to 5 read as none, flag letters with the last alignment
// winning, colours through the colour names, white text in a DARK dialog when none is given; and
// the TABLE rule of the mouse-down handler.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "controls/list_view.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"

namespace zrn {
namespace {

// Builds the zero-separated form that CREATECONTROL takes. Each item, the last one too, gets its
// own zero byte, so an empty item still holds its place: {"a", "", "b"} becomes a, 0, 0, b, 0.
std::string block(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b;
}

TEST(DialogStyleRecords, FieldsFromTheItems) {
  test::ui_app();
  struct Row {
    const char* label;
    const char* dialog_styles;
    std::initializer_list<std::string> items;  // after STYLE
    TStyle expected;
  };
  // Colours are written with blue in the high byte, so 0x0000FF is red and 0xFF0000 is blue; -1
  // stands for no colour given.
  auto style = [](const char* name, TColor bg, TColor text, const char* font, int32_t size, bool b, bool i,
                  bool s, bool u, int32_t align) {
    TStyle t;
    t.name = name; t.background = bg; t.text_colour = text; t.font_name = font; t.font_size = size;
    t.bold = b; t.italic = i; t.strikeout = s; t.underline = u; t.alignment = align;
    return t;
  };
  // The items after STYLE are name, font, size, flags, background and text colour. In "CRXis" the
  // R comes after the C and leaves alignment 1, while the lower-case i and s still count. In the
  // DARK row the text colour is a single space, which reads as not given and so becomes white.
  const Row rows[] = {
      {"big.arial_bold_underlined_red", "", {"big", "Arial", "14", "BU", "", "RED"},
       style("BIG", -1, 0x0000FF, "Arial", 14, true, false, false, true, 0)},
      {"size.five_is_none", "", {"s5", "", "5"}, style("S5", -1, -1, "", 0, false, false, false, false, 0)},
      {"size.six_kept", "", {"s6", "", "6"}, style("S6", -1, -1, "", 6, false, false, false, false, 0)},
      {"flags.last_alignment_wins", "", {"a", "", "", "CRXis"}, style("A", -1, -1, "", 0, false, true, true, false, 1)},
      {"dark.white_text_by_default", "DARK", {"d", "", "", "", "BLUE", " "},
       style("D", 0xFF0000, 0xFFFFFF, "", 0, false, false, false, false, 0)},
  };
  for (const Row& r : rows) {
    // A new dialog for each row keeps its style list down to the one record under test.
    TZRNDialog d(nullptr, nullptr);
    d.INITDLG("Styles", 10, 10, 200, 100, r.dialog_styles);
    std::initializer_list<std::string> items = r.items;
    std::string b = block({"STYLE"});
    for (const std::string& i : items) b += i + '\0';
    // Cleared after INITDLG, so the check at the end of the row sees only what CREATECONTROL
    // reported.
    ERRNO = 0;
    d.CREATECONTROL(b);
    // Stops before front() would be called on an empty list.
    ASSERT_EQ(d.styles.size(), 1u) << r.label;
    const TStyle& got = d.styles.front();
    const TStyle& e = r.expected;
    EXPECT_EQ(got.name, e.name) << r.label;
    EXPECT_EQ(got.background, e.background) << r.label;
    EXPECT_EQ(got.text_colour, e.text_colour) << r.label;
    EXPECT_EQ(got.font_name, e.font_name) << r.label;
    EXPECT_EQ(got.font_size, e.font_size) << r.label;
    EXPECT_EQ(std::make_tuple(got.bold, got.italic, got.strikeout, got.underline, got.alignment),
              std::make_tuple(e.bold, e.italic, e.strikeout, e.underline, e.alignment)) << r.label;
    EXPECT_EQ(ERRNO, 0) << r.label;
  }
}

// A mouse-down on a TABLE queues its click only while no event waits; it always records the
// mouse.
TEST(DialogTableMouse, MouseDownBehindAnEventQueuesNothing) {
  test::ui_app();
  TZRNDialog d(nullptr, nullptr);
  d.INITDLG("Mouse", 10, 10, 200, 100, "");
  // The empty items keep the later ones in position: "A" is the column list and CLICK, two places
  // on, is an option.
  d.CREATECONTROL(block({"TABLE", "T1", "", "", "", "", "A", "", "CLICK"}));
  TControl* t = d.element("T1");
  ASSERT_NE(t, nullptr);
  OPENEVENTQUEUE();
  // This waiting event is what makes the first mouse-down drop its click, so the size stays 1.
  ADDEVENT("OTHER", 0, 0, 0);
  d.MouseClickEvent(t, TMouseButton::mbLeft, 3, 4);
  EXPECT_EQ(EVENTBUF.size(), 1u);
  EXPECT_EQ(MOUSEBUTTON, "LEFT");
  EXPECT_EQ(MOUSEX, 3);
  // With the queue empty again, the same handler now adds the element's name plus CLICK.
  CLEAREVENTS();
  d.MouseClickEvent(t, TMouseButton::mbRight, 5, 6);
  ASSERT_EQ(EVENTBUF.size(), 1u);
  EXPECT_EQ(EVENTBUF.back().name, "T1CLICK");
  EXPECT_EQ(MOUSEBUTTON, "RIGHT");
  // The queue is global and outlives the dialog, so it is closed before another test runs.
  CLOSEEVENTQUEUE();
}

}  // namespace
}  // namespace zrn
