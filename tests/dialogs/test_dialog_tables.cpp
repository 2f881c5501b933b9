// TABLE elements in-process: the column list (widths, alignments, automatic sizing, digit runs
// that do not fit 32 bits), the options, styles through STYLE, and column-header sorting (the
// same column twice sorts it the other way).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

#include "controls/list_view.h"
#include "dialogs/table_setup.h"
#include "dialogs/zrn_dialog.h"
#include "engine/api.h"
#include "tests/common/ui_app.h"

namespace zrn {
namespace {

std::string block(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b;
}

class DialogTables : public testing::Test {
 protected:
  // ERRNO and SORTREV are globals that survive from one test to the next. Without the reset, an
  // earlier error or a reversed sort direction could decide the result here.
  void SetUp() override {
    test::ui_app();
    ERRNO = 0;
    SORTREV = false;
    dialog = std::make_unique<TZRNDialog>(nullptr, nullptr);
    dialog->INITDLG("Tables", 10, 10, 400, 300, "");
  }
  // Gives null when no element T1 was made or when it is not a table, so callers assert on the
  // result before using it. The items must therefore name the element T1.
  TZRNListView* add(std::initializer_list<std::string> items) {
    dialog->CREATECONTROL(block(items));
    return dynamic_cast<TZRNListView*>(dialog->element("T1"));
  }
  std::unique_ptr<TZRNDialog> dialog;
};

// "[": digits up to the last character give the width, the next character the alignment;
// regression: a digit run beyond 32 bits wrapped to a wrong width, it now reads as no number.
TEST(ColumnSpecs, DigitRunsAndAlignment) {
  struct Row { const char* label; const char* spec; int32_t width; bool aligned; TAlignment a; };
  // Digits are read only up to the character before the last one: "120]" gives 120, but "120"
  // gives 12 because its final 0 is taken as the closing place. With no usable number the width is
  // 80, as for "C]" or for 2147483648, one more than a signed 32-bit integer holds.
  const Row rows[] = {
      {"closed", "120]", 120, false, TAlignment::taLeftJustify},
      {"left", "120L]", 120, true, TAlignment::taLeftJustify},
      {"right", "60R]", 60, true, TAlignment::taRightJustify},
      {"centre", "C]", 80, true, TAlignment::taCenter},
      {"unclosed_loses_last_digit", "120", 12, false, TAlignment::taLeftJustify},
      {"empty", "", 80, false, TAlignment::taLeftJustify},
      {"overflow_is_default", "99999999999]", 80, false, TAlignment::taLeftJustify},
      {"largest_fits", "2147483647]", 2147483647, false, TAlignment::taLeftJustify},
      {"one_past_largest", "2147483648]", 80, false, TAlignment::taLeftJustify},
  };
  for (const Row& r : rows) {
    const ColumnSpec c = column_spec(r.spec);
    EXPECT_EQ(c.width, r.width) << r.label;
    EXPECT_EQ(c.alignment_given, r.aligned) << r.label;
    // The alignment is compared only where the specification names one; the value in the other
    // rows is a filler.
    if (r.aligned) {
      EXPECT_EQ(c.alignment, r.a) << r.label;
    }
  }
}

TEST_F(DialogTables, ColumnsFromTheList) {
  TZRNListView* t = add({"TABLE", "T1", "", "", "", "", "Name[120L]|Size[60R]|Date"});
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->ColumnCount(), 3);
  EXPECT_EQ(t->ColumnWidth(0), 120);
  EXPECT_EQ(t->ColumnAlignment(0), TAlignment::taLeftJustify);
  EXPECT_EQ(t->ColumnWidth(1), 60);
  EXPECT_EQ(t->ColumnAlignment(1), TAlignment::taRightJustify);
  // Date has no bracket, so it sizes itself instead of taking the default width of 80.
  EXPECT_TRUE(t->ColumnAutoSize(2));
  // The table is as wide as its fixed columns, 120 + 60; the self-sizing one adds nothing.
  EXPECT_EQ(t->Width(), 180);
  // 255 is the value before any header click; a sort replaces it with the column's index.
  EXPECT_EQ(t->Tag, 255);
  EXPECT_EQ(ERRNO, 0);
}

TEST_F(DialogTables, EmptyListHasOneAutoSizedColumn) {
  TZRNListView* t = add({"TABLE", "T1"});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->ColumnCount(), 1);
  EXPECT_TRUE(t->ColumnAutoSize(0));
}

TEST_F(DialogTables, OptionsAndErrors) {
  // The style has to exist before the table that names it. The table writes "big" for "Big", so
  // the lookup ignores case.
  dialog->CREATECONTROL(block({"STYLE", "Big", "", "14", "B"}));
  // NOSUCH sets the error but does not undo the table: the options before it still apply, as the
  // checks below show.
  TZRNListView* t = add({"TABLE", "T1", "", "", "", "", "A|B", "", "MULTI", "big", "SORTED", "COLUMNSORT", "NOSUCH", "DBLCLICK"});
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(ERRNO, 16) << "an unknown word";
  EXPECT_TRUE(t->multi_select());
  EXPECT_TRUE(t->sorted());
  EXPECT_EQ(t->Font().Size, 14);
  EXPECT_TRUE(t->Font().Style & fsBold);
  t->insert_row(0, TableRow{"pear", -1, {"2"}});
  // Row 1 is requested, yet "apple" lands at 0, because SORTED overrides the given position.
  t->insert_row(1, TableRow{"apple", -1, {"10"}});
  EXPECT_EQ(t->item(0), "apple") << "SORTED places rows by caption";
}

TEST_F(DialogTables, ColumnClickSortsThenReverses) {
  TZRNListView* t = add({"TABLE", "T1", "", "", "", "", "Name|Size", "", "COLUMNSORT"});
  ASSERT_NE(t, nullptr);
  t->insert_row(0, TableRow{"b", -1, {"10"}});
  t->insert_row(1, TableRow{"a", -1, {"9"}});
  t->insert_row(2, TableRow{"c", -1, {"100"}});
  ASSERT_TRUE(t->OnColumnClick);
  // Column 0 is the caption, so column 1 is the first sub-item. Compared as text, the order would
  // be 10, 100, 9, giving "bca".
  t->OnColumnClick(t, 1);
  EXPECT_EQ(t->item(0) + t->item(1) + t->item(2), "abc") << "numbers as numbers: 9, 10, 100";
  EXPECT_EQ(t->Tag, 1);
  t->OnColumnClick(t, 1);
  EXPECT_EQ(t->item(0) + t->item(1) + t->item(2), "cba") << "the same column again: descending";
  // The direction was descending after the second click, so this shows that changing column starts
  // again at ascending.
  t->OnColumnClick(t, 0);
  EXPECT_EQ(t->item(0) + t->item(1) + t->item(2), "abc") << "a new column: ascending";
  // Sub-items travel with their caption: "a" still has its 9.
  EXPECT_EQ(t->row(0).sub_items, std::vector<std::string>{"9"});
}

}  // namespace
}  // namespace zrn
