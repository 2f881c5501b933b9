// The standard-control elements under real Qt key events on a shown form (offscreen): Enter and
// Tab in an EDIT with and without its Enter event, MULTI and TABS; the swap of the hosted widget
// when an edit turns multi-line; Enter on an open and on a closed COMBO; the wanted-keys answers
// the form's key routing consults; the unclamped SPIN; the user's and the element's own LIST
// selection changes; the ellipses of a TEXT.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTest>
#include <QWindow>

#include <memory>

#include "controls/combo.h"
#include "controls/edit.h"
#include "controls/flat_button.h"
#include "controls/list_box.h"
#include "controls/spin_edit.h"
#include "controls/text_label.h"
#include "controls/trackbar.h"
#include "platform/ui/form.h"
#include "support/string_list.h"
#include "platform/ui/widget_registry.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

class StandardControls : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 360, 240);
    ok = new TZRNFlatBtn(form.get());
    ok->SetParent(form.get());
    ok->SetBounds(250, 200, 75, 25);
    ok->SetCaption("OK");
    ok->SETDEFAULT(true);
    ok->OnClick = [this](TComponent*) { ++default_clicks; };
  }
  void TearDown() override {
    form.reset();
    QCoreApplication::processEvents();
  }
  template <typename T>
  T* add(int top, int height = 24) {
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, top, 200, height);
    return c;
  }
  void show() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
  }
  void focus(TWinControl* c) {
    c->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(c->Focused());
  }
  QWindow* window() const { return form->widget()->windowHandle(); }

  std::unique_ptr<TForm> form;
  TZRNFlatBtn* ok = nullptr;
  int default_clicks = 0;
};

// Enter in an EDIT: without an Enter event it reaches the default button; with one it fires the
// event once and nothing else; a multi-line edit types one LF in place of the selection, and
// then its Enter event is never fired.
TEST_F(StandardControls, EnterInEdit) {
  const struct {
    const char* label;
    bool multi, enter_event;
    Qt::KeyboardModifiers modifiers;
    const char* text_after;
    int events, default_clicks;
  } rows[] = {
      {"single.plain", false, false, {}, "abcd", 0, 1},
      {"single.enter_event", false, true, {}, "abcd", 1, 0},
      {"single.enter_event_with_shift", false, true, Qt::ShiftModifier, "abcd", 1, 0},
      {"multi.line_break", true, false, {}, "ab\nd", 0, 0},
      {"multi.enter_event_unused", true, true, {}, "ab\nd", 0, 0},
  };
  show();
  int top = 10;
  for (const auto& r : rows) {
    auto* e = add<TZRNEdit>(top, r.multi ? 60 : 24);
    top += 30;
    if (r.multi) e->SETWANTRETURNS(true);
    int events = 0;
    if (r.enter_event) e->OnEnterKey = [&](TComponent*) { ++events; };
    e->SetText("abcd");
    focus(e);
    if (auto* plain = dynamic_cast<QPlainTextEdit*>(e->widget())) {
      QTextCursor c = plain->textCursor();
      c.setPosition(2);
      c.setPosition(3, QTextCursor::KeepAnchor);  // "c" selected
      plain->setTextCursor(c);
    }
    default_clicks = 0;
    QTest::keyClick(window(), Qt::Key_Return, r.modifiers);
    EXPECT_EQ(e->Text(), r.text_after) << r.label;
    EXPECT_EQ(events, r.events) << r.label;
    EXPECT_EQ(default_clicks, r.default_clicks) << r.label;
    e->OnEnterKey = nullptr;
  }
}

// Shift+Enter in a multi-line edit is the widget's own: no LF of ours, no default button.
TEST_F(StandardControls, ShiftEnterInMultiLineEditIsStandard) {
  auto* e = add<TZRNEdit>(10, 80);
  e->SETWANTRETURNS(true);
  show();
  focus(e);
  QTest::keyClick(window(), Qt::Key_Return, Qt::ShiftModifier);
  EXPECT_EQ(default_clicks, 0);
  EXPECT_EQ(e->Text().size(), 1u) << "the widget's own line break";
}

// Tab: without TABS it moves the focus on; with TABS it is typed, on one line and on several.
TEST_F(StandardControls, TabInEdit) {
  const struct { const char* label; bool multi, tabs; const char* text_after; bool keeps_focus; } rows[] = {
      {"single.no_tabs", false, false, "x", false},
      {"single.tabs", false, true, "x\t", true},
      {"multi.no_tabs", true, false, "x", false},
      {"multi.tabs", true, true, "x\t", true},
  };
  show();
  for (const auto& r : rows) {
    auto* e = add<TZRNEdit>(10, r.multi ? 60 : 24);
    auto* next = add<TZRNEdit>(80);
    if (r.multi) e->SETWANTRETURNS(true);
    e->SETWANTTABS(r.tabs);
    focus(e);
    QTest::keyClick(window(), Qt::Key_X);
    QTest::keyClick(window(), Qt::Key_Tab);
    EXPECT_EQ(e->Text(), r.text_after) << r.label;
    EXPECT_EQ(e->Focused(), r.keeps_focus) << r.label;
    EXPECT_EQ(e->WantsKey(vk::kTab, 0), r.tabs) << r.label;
    EXPECT_EQ((e->dialog_code() & 2) != 0, r.tabs) << r.label;
    delete e;
    delete next;
  }
}

// Turning multi-line swaps the hosted widget: the text, font, colours, hint, placeholder,
// handlers, place and focus come along; the old widget is gone from the registry.
TEST_F(StandardControls, MultiLineSwapCarriesEverything) {
  auto* e = add<TZRNEdit>(10, 80);
  e->SetText("first");
  TFont f = e->Font();
  f.Size = 15;
  f.Color = rgb_colour(200, 0, 0);
  e->SetFont(f);
  e->SetColor(rgb_colour(0, 0, 90));
  e->SetHint("the tip");
  e->SetTextHint("grey hint");
  int changes = 0;
  e->OnChange = [&](TComponent*) { ++changes; };
  show();
  focus(e);
  QWidget* old = e->widget();
  const uint64_t old_handle = e->Handle();
  e->SETWANTRETURNS(true);
  QCoreApplication::processEvents();
  auto* plain = dynamic_cast<QPlainTextEdit*>(e->widget());
  ASSERT_NE(plain, nullptr);
  EXPECT_TRUE(e->multi_line());
  EXPECT_EQ(e->Text(), "first");
  EXPECT_EQ(changes, 0) << "the swap is no change of the text";
  EXPECT_EQ(plain->font().pointSize(), 15);
  EXPECT_EQ(plain->palette().color(QPalette::Base), QColor(0, 0, 90));
  EXPECT_EQ(plain->palette().color(QPalette::Text), QColor(200, 0, 0));
  EXPECT_EQ(plain->toolTip(), QStringLiteral("the tip"));
  EXPECT_EQ(plain->placeholderText(), QStringLiteral("grey hint"));
  EXPECT_EQ(plain->geometry(), QRect(10, 10, 200, 80));
  EXPECT_TRUE(plain->isVisible());
  EXPECT_TRUE(e->Focused());
  EXPECT_NE(e->Handle(), old_handle);
  EXPECT_EQ(widget_of_handle(old_handle), nullptr);
  EXPECT_EQ(control_of_widget(plain), e);
  (void)old;
  QTest::keyClick(window(), Qt::Key_Z);
  EXPECT_EQ(e->Text(), "firstz");
  EXPECT_EQ(changes, 1) << "the new widget's changes reach OnChange";
  // A password edit goes back to one masked line.
  e->SetPasswordChar(true);
  auto* line = dynamic_cast<QLineEdit*>(e->widget());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->echoMode(), QLineEdit::Password);
  EXPECT_EQ(e->Text(), "firstz");
}

// SCROLLTOEND moves the caret of a multi-line edit only; lone CR and CR LF become LF.
TEST_F(StandardControls, ScrollToEndAndLineBreaks) {
  auto* single = add<TZRNEdit>(10);
  single->SetText("abc");
  static_cast<QLineEdit*>(single->widget())->setCursorPosition(1);
  single->SCROLLTOEND();
  EXPECT_EQ(static_cast<QLineEdit*>(single->widget())->cursorPosition(), 1);
  auto* multi = add<TZRNEdit>(40, 80);
  multi->SETWANTRETURNS(true);
  multi->SetText("a\r\nb\rc\n");
  EXPECT_EQ(multi->Text(), "a\nb\nc\n");
  multi->SCROLLTOEND();
  EXPECT_EQ(static_cast<QPlainTextEdit*>(multi->widget())->textCursor().position(), 6);
}

// Enter that closes an open COMBO list is the combo's; on a closed combo it presses the default.
TEST_F(StandardControls, EnterOnCombo) {
  for (bool list_style : {false, true}) {
    auto* c = add<TZRNCombo>(10);
    if (list_style) c->SetStyle(TComboBoxStyle::csDropDownList);
    c->add_item("one");
    c->add_item("two");
    show();
    focus(c);
    default_clicks = 0;
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_EQ(default_clicks, 1) << "closed combo, list style " << list_style;
    EXPECT_FALSE(c->EnterWhileDropped);

    auto* box = static_cast<QComboBox*>(c->widget());
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return c->dropped_down(); }, 2000));
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    box->view()->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(default_clicks, 1) << "open combo, list style " << list_style;
    EXPECT_TRUE(c->EnterWhileDropped);
    EXPECT_TRUE(c->WantsKey(vk::kReturn, 0));
    EXPECT_FALSE(c->dropped_down());
    EXPECT_EQ(c->item_index(), 1);
    delete c;
  }
}

// The wanted-keys answer of an EDIT: Enter only with an Enter event and one line.
TEST_F(StandardControls, EditWantsEnter) {
  auto* e = add<TZRNEdit>(10);
  EXPECT_FALSE(e->WantsKey(vk::kReturn, 0));
  e->OnEnterKey = [](TComponent*) {};
  EXPECT_TRUE(e->WantsKey(vk::kReturn, 0));
  e->SETWANTRETURNS(true);
  EXPECT_FALSE(e->WantsKey(vk::kReturn, 0));
}

// A value outside the limits stays while PassUnclamped is set; entering the field limits again.
TEST_F(StandardControls, SpinPassUnclamped) {
  auto* s = add<TZRNSpinEdit>(10);
  s->SetMinValue(1);
  s->SetMaxValue(10);
  s->SetPassUnclamped(true);
  s->SetValue(0);
  EXPECT_EQ(s->Value(), 0);
  s->SetValue(50);
  EXPECT_EQ(s->Value(), 50);
  s->SetValue(0);
  show();
  focus(s);
  EXPECT_FALSE(s->PassUnclamped());
  EXPECT_EQ(s->Value(), 1);
  s->SetValue(50);
  EXPECT_EQ(s->Value(), 10);
}

// Selection changes the element makes itself are not the user's; a click and a key are.
TEST_F(StandardControls, ListSelectionChangesByWhom) {
  auto* l = add<TZRNList>(10, 120);
  int user = 0, own = 0;
  l->OnSelectionChange = [&](TComponent*, bool by_user) { ++(by_user ? user : own); };
  l->set_items_text("a\nb\nc");
  l->set_item_index(0);
  EXPECT_EQ(user, 0);
  EXPECT_GT(own, 0);
  show();
  focus(l);
  QTest::keyClick(window(), Qt::Key_Down);
  EXPECT_EQ(l->item_index(), 1);
  EXPECT_EQ(user, 1);
  auto* view = static_cast<QListWidget*>(l->widget());
  const QRect third = view->visualItemRect(view->item(2));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
  EXPECT_EQ(l->item_index(), 2);
  EXPECT_EQ(user, 2);
}

// Sorted lists place added items themselves and refuse replacing one in place.
TEST_F(StandardControls, SortedListPlacesItems) {
  auto* l = add<TZRNList>(10, 120);
  l->SetSorted(true);
  l->add_item("pear");
  l->add_item("Apple");
  l->add_item("fig");
  EXPECT_EQ(l->items_text(), "Apple\nfig\npear\n");
  EXPECT_THROW(l->put_item(0, "x"), EStringListError);
  EXPECT_THROW(l->insert_item(9, "x"), EStringListError);
  auto* c = add<TZRNCombo>(140);
  c->add_item("b");
  EXPECT_EQ(c->item_index(), -1) << "the first item does not become current";
  EXPECT_EQ(c->Text(), "");
}

// FITTEXT shortens at the end, FITPATH in the middle of the folders, keeping the file name.
TEST_F(StandardControls, TextEllipses) {
  auto* t = add<TZRNText>(10, 20);
  t->SetCaption("/home/someone/documents/projects/report.txt");
  t->SetBounds(10, 10, 150, 20);
  QImage image(10, 10, QImage::Format_RGB32);
  QPainter painter(&image);
  TCanvas canvas(&painter);
  canvas.Font = t->Font();
  const std::string text = t->Caption();
  const int width = canvas.TextWidth(text) / 2;
  t->SETELLIPSISTYPE(TEllipsisType::etEnd);
  const std::string end = canvas.ellipsized(text, width, t->text_flags());
  EXPECT_EQ(end.rfind("/home", 0), 0u) << end;
  EXPECT_NE(end.find("\xE2\x80\xA6"), std::string::npos) << end;
  EXPECT_LE(canvas.TextWidth(end), width);
  t->SETELLIPSISTYPE(TEllipsisType::etPath);
  const std::string path = canvas.ellipsized(text, width, t->text_flags());
  EXPECT_EQ(path.rfind("/ho", 0), 0u) << path;
  EXPECT_NE(path.find("\xE2\x80\xA6/report.txt"), std::string::npos) << path;
  EXPECT_LE(canvas.TextWidth(path), width);
  EXPECT_FALSE(t->AutoSize());
}

// A transparent TEXT shows the surface behind it; with a colour of its own it fills itself.
TEST_F(StandardControls, TextBackground) {
  form->SetColor(clWhite);
  auto* clear = add<TZRNText>(10, 20);
  clear->SetCaption("x");
  auto* filled = add<TZRNText>(40, 20);
  filled->SetCaption("x");
  filled->SetColor(rgb_colour(0, 0, 200));
  filled->SetTransparent(false);
  show();
  const QImage image = form->widget()->grab().toImage();
  EXPECT_EQ(pixel_of(image, 10 + 190, 10 + 10), clWhite);
  EXPECT_EQ(pixel_of(image, 10 + 190, 40 + 10), rgb_colour(0, 0, 200));
}

// A track bar starts 150 wide with range 0 to 100, page size 10; vertical, its minimum is on top.
TEST_F(StandardControls, TrackbarDefaults) {
  auto* t = new TZRNTrackbar(form.get());
  EXPECT_EQ(t->Width(), 150);
  EXPECT_EQ(t->Min(), 0);
  EXPECT_EQ(t->Max(), 100);
  EXPECT_EQ(t->PageSize(), 10);
  t->SetOrientation(TTrackBarOrientation::trVertical);
  t->SetPosition(30);
  EXPECT_EQ(t->script_value(), 70);
  EXPECT_TRUE(static_cast<QSlider*>(t->widget())->invertedAppearance());
}

}  // namespace
}  // namespace zrn::test
