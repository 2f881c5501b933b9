// The radio group: buttons follow the items and are laid out in columns, ItemIndex and Columns
// stay in range, only a user's pick fires OnClick, and freeing the group frees its buttons
// without any of them reaching for the group's list.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <memory>

#include "controls/radio_group.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

class RadioGroup : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 320, 240);
    group = new TZRNRadio(form.get());
    group->SetParent(form.get());
    group->SetBounds(10, 10, 200, 100);
    group->OnClick = [this](TComponent*) { ++clicks; };
  }
  int checked_button() const {
    int found = -1;
    for (int i = 0; i < group->ButtonCount(); ++i)
      if (group->Button(i)->Checked()) {
        EXPECT_EQ(found, -1) << "two buttons checked";
        found = i;
      }
    return found;
  }
  std::unique_ptr<TForm> form;
  TZRNRadio* group = nullptr;
  int clicks = 0;
};

// Five items in two columns: three in the first, two in the second, each (Width - 10) / 2 wide;
// rows share the height below the caption's text height.
TEST_F(RadioGroup, ColumnsLayout) {
  group->SETITEMS({"a", "b", "c", "d", "e"});
  group->SETCOLUMNS(2);
  const int tm = QFontMetrics(group->Font().to_qfont()).height();
  const int free = 100 - tm - 5, bh = free / 3, top0 = tm + 1 + (free % 3) / 2;
  ASSERT_EQ(group->ButtonCount(), 5);
  for (int i = 0; i < 5; ++i) {
    const TZRNGroupBtn* b = group->Button(i);
    EXPECT_EQ(b->Left(), (i / 3) * 95 + 8) << i;
    EXPECT_EQ(b->Top(), (i % 3) * bh + top0) << i;
    EXPECT_EQ(b->Width(), 95) << i;
    EXPECT_EQ(b->Height(), bh) << i;
    EXPECT_TRUE(b->Visible()) << i;
    EXPECT_EQ(b->Caption(), std::string(1, static_cast<char>('a' + i)));
  }
  // Resizing lays them out again.
  group->SetWidth(110);
  EXPECT_EQ(group->Button(3)->Left(), 50 + 8);
  struct Row { int value, columns; };
  for (const Row& r : {Row{0, 1}, Row{-3, 1}, Row{40, 16}, Row{16, 16}, Row{3, 3}}) {
    group->SETCOLUMNS(r.value);
    EXPECT_EQ(group->Columns(), r.columns) << r.value;
  }
}

// ItemIndex is clamped to the buttons; -1 unchecks; fewer items pull it to the last one.
TEST_F(RadioGroup, ItemIndexRange) {
  group->SETITEMS({"a", "b", "c"});
  struct Row { int value, index; };
  for (const Row& r : {Row{7, 2}, Row{0, 0}, Row{-5, -1}, Row{1, 1}, Row{-1, -1}, Row{2, 2}}) {
    group->SETITEMINDEX(r.value);
    EXPECT_EQ(group->ItemIndex(), r.index) << r.value;
    EXPECT_EQ(checked_button(), r.index) << r.value;
  }
  group->SETITEMS({"a", "b"});
  EXPECT_EQ(group->ItemIndex(), 1);
  EXPECT_EQ(group->ButtonCount(), 2);
  group->SETITEMS({});
  EXPECT_EQ(group->ItemIndex(), -1);
  EXPECT_EQ(group->ButtonCount(), 0);
  EXPECT_EQ(clicks, 0) << "the program's own changes fire no OnClick";
}

// A click on a button picks it and fires OnClick once; the group's Enabled reaches the buttons.
TEST_F(RadioGroup, UserPick) {
  group->SETITEMS({"a", "b", "c"});
  group->SETITEMINDEX(0);
  form->Show();
  QWindow* window = form->widget()->windowHandle();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QWidget* b2 = group->Button(2)->widget();
  QTest::mouseClick(window, Qt::LeftButton, {}, b2->mapTo(form->widget(), QPoint(8, b2->height() / 2)));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(checked_button(), 2);
  EXPECT_EQ(clicks, 1);
  group->SetEnabled(false);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(group->Button(i)->Enabled());
  QTest::mouseClick(window, Qt::LeftButton, {}, group->Button(0)->widget()->mapTo(form->widget(), QPoint(8, 5)));
  EXPECT_EQ(group->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
}

// Regression (the group's list changed while it was being freed): freeing the group frees every
// button once, and a button freed alone leaves the list of a live group.
TEST_F(RadioGroup, FreeingGroupDetachesButtonsFirst) {
  group->SETITEMS({"a", "b", "c"});
  delete group->Button(1);
  ASSERT_EQ(group->ButtonCount(), 2);
  EXPECT_EQ(group->Button(1)->Caption(), "c");
  std::vector<QPointer<QWidget>> widgets;
  for (int i = 0; i < group->ButtonCount(); ++i) widgets.emplace_back(group->Button(i)->widget());
  delete group;
  for (const auto& w : widgets) EXPECT_TRUE(w.isNull());
  EXPECT_EQ(form->ComponentCount(), 0);
}

}  // namespace
}  // namespace zrn::test
