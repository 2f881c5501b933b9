// The flat button's input from real Qt events: the space key, Enter and Escape through the form
// (exactly one click per key), accelerators, and mouse presses that leave before release.
#include "tests/controls/flat_button_fixture.h"

namespace zrn::test {
namespace {

using FlatButtonInput = FlatButtonFixture;

// Space down presses, space up clicks; with Shift nothing happens at all.
TEST_F(FlatButtonInput, SpaceKey) {
  int* clicks = count_clicks(button);
  show();
  focus(button);
  QTest::keyPress(window(), Qt::Key_Space);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(button->hovered());
  EXPECT_EQ(*clicks, 0) << "space.press_does_not_click";
  QTest::keyRelease(window(), Qt::Key_Space);
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(*clicks, 1) << "space.release_clicks";

  QTest::keyPress(window(), Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_FALSE(button->pressed()) << "space.shift_does_not_press";
  QTest::keyRelease(window(), Qt::Key_Space, Qt::ShiftModifier);
  EXPECT_EQ(*clicks, 1) << "space.shift_does_not_click";

  // A press of the mouse, then space released on the same button: the space release clicks.
  QTest::mousePress(window(), Qt::LeftButton, {}, at(button, 5, 5));
  QTest::keyRelease(window(), Qt::Key_Space);
  EXPECT_EQ(*clicks, 2) << "space.release_after_mouse_press";
  QTest::mouseRelease(window(), Qt::LeftButton, {}, at(button, 200, 150));
}

// Enter clicks the focused button, or the default one while no button has the focus; Escape
// clicks the cancel button; each exactly once; with a shift key neither does anything.
TEST_F(FlatButtonInput, EnterAndEscape) {
  button->SETDEFAULT(true);
  TZRNFlatBtn* cancel = add_button("Cancel", 100, 10);
  cancel->SETCANCEL(true);
  TZRNFlatBtn* other = add_button("Other", 190, 10);
  auto* plain = new TCustomControl(form.get());  // a focusable control that is no button
  plain->SetParent(form.get());
  plain->SetBounds(10, 60, 50, 20);
  plain->SetTabStop(true);
  int* ok_clicks = count_clicks(button);
  int* cancel_clicks = count_clicks(cancel);
  int* other_clicks = count_clicks(other);
  EXPECT_EQ(form->DefaultControl(), button);
  EXPECT_EQ(form->CancelControl(), cancel);
  show();

  const struct {
    const char* label;
    TWinControl* focused;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int ok, cancel, other;
  } rows[] = {
      {"enter.on_default", button, Qt::Key_Return, {}, 1, 0, 0},
      {"enter.on_other_button", other, Qt::Key_Return, {}, 0, 0, 1},
      {"enter.on_no_button_goes_to_default", plain, Qt::Key_Return, {}, 1, 0, 0},
      {"enter.keypad", plain, Qt::Key_Enter, {}, 1, 0, 0},
      {"enter.shift_does_nothing", button, Qt::Key_Return, Qt::ShiftModifier, 0, 0, 0},
      {"enter.ctrl_does_nothing", plain, Qt::Key_Return, Qt::ControlModifier, 0, 0, 0},
      {"escape.from_default", button, Qt::Key_Escape, {}, 0, 1, 0},
      {"escape.from_other", other, Qt::Key_Escape, {}, 0, 1, 0},
      {"escape.on_cancel_itself", cancel, Qt::Key_Escape, {}, 0, 1, 0},
      {"escape.shift_does_nothing", plain, Qt::Key_Escape, Qt::ShiftModifier, 0, 0, 0},
  };
  for (const auto& r : rows) {
    focus(r.focused);
    *ok_clicks = *cancel_clicks = *other_clicks = 0;
    QTest::keyClick(window(), r.key, r.modifiers);
    EXPECT_EQ(*ok_clicks, r.ok) << r.label;
    EXPECT_EQ(*cancel_clicks, r.cancel) << r.label;
    EXPECT_EQ(*other_clicks, r.other) << r.label;
  }

  // A disabled default button is not clicked by Enter from elsewhere.
  button->SetEnabled(false);
  focus(plain);
  *ok_clicks = 0;
  QTest::keyClick(window(), Qt::Key_Return);
  EXPECT_EQ(*ok_clicks, 0) << "enter.disabled_default";
}

// A click copies the button's modal result to its form.
TEST_F(FlatButtonInput, ModalResultReachesTheForm) {
  button->ModalResult = mrOk;
  show();
  QTest::mouseClick(window(), Qt::LeftButton, {}, at(button, 10, 10));
  EXPECT_EQ(form->ModalResult(), mrOk);
}

// The character after "&" clicks the button in either letter case, from whichever control has
// the focus, once; a disabled or hidden button ignores it.
TEST_F(FlatButtonInput, Accelerator) {
  TZRNFlatBtn* open = add_button("&Open", 100, 10);
  TZRNFlatBtn* amp = add_button("Save && Exit", 190, 10);
  int* open_clicks = count_clicks(open);
  int* ok_clicks = count_clicks(button);
  int* amp_clicks = count_clicks(amp);
  show();
  focus(button);
  QTest::keyClick(window(), 'o');
  EXPECT_EQ(*open_clicks, 1) << "accel.lower_case";
  QTest::keyClick(window(), 'O', Qt::ShiftModifier);
  EXPECT_EQ(*open_clicks, 2) << "accel.upper_case";
  QTest::keyClick(window(), 'x');
  QTest::keyClick(window(), 'e');
  EXPECT_EQ(*amp_clicks, 0) << "accel.double_ampersand_marks_nothing";
  open->SetEnabled(false);
  QTest::keyClick(window(), 'o');
  EXPECT_EQ(*open_clicks, 2) << "accel.disabled";
  open->SetEnabled(true);
  open->SetVisible(false);
  QTest::keyClick(window(), 'o');
  EXPECT_EQ(*open_clicks, 2) << "accel.hidden";
  EXPECT_EQ(*ok_clicks, 0) << "accel.focused_button_untouched";
}

// Pressing, moving out and releasing leaves pressed and hover clear and fires no click; a press
// and release inside clicks once.
TEST_F(FlatButtonInput, MousePressMoveOutRelease) {
  int* clicks = count_clicks(button);
  int enters = 0, leaves = 0;
  button->OnMouseEnter = [&](TComponent*) { ++enters; };
  button->OnMouseLeave = [&](TComponent*) { ++leaves; };
  show();
  QTest::mouseMove(window(), at(button, 10, 10));
  QCoreApplication::processEvents();
  EXPECT_TRUE(button->hovered());
  EXPECT_EQ(enters, 1);
  QTest::mousePress(window(), Qt::LeftButton, {}, at(button, 10, 10));
  EXPECT_TRUE(button->pressed());
  QTest::mouseMove(window(), at(button, 150, 100));
  QTest::mouseRelease(window(), Qt::LeftButton, {}, at(button, 150, 100));
  QCoreApplication::processEvents();
  EXPECT_FALSE(button->pressed());
  EXPECT_FALSE(button->hovered());
  EXPECT_EQ(*clicks, 0) << "mouse.released_outside";

  QTest::mouseClick(window(), Qt::LeftButton, {}, at(button, 10, 10));
  EXPECT_EQ(*clicks, 1) << "mouse.click_inside";
  EXPECT_TRUE(button->hovered());
  QTest::mouseMove(window(), at(button, 150, 100));
  QCoreApplication::processEvents();
  EXPECT_FALSE(button->hovered());
  EXPECT_GE(leaves, 1);

  // A disabled button neither hovers nor clicks.
  button->SetEnabled(false);
  QTest::mouseMove(window(), at(button, 10, 10));
  QTest::mouseClick(window(), Qt::LeftButton, {}, at(button, 10, 10));
  EXPECT_FALSE(button->hovered());
  EXPECT_EQ(*clicks, 1) << "mouse.disabled";
}

// Focus decides which button Enter belongs to; the focused button is the form's active default
// control until it loses the focus.
TEST_F(FlatButtonInput, FocusTracksActiveButton) {
  button->SETDEFAULT(true);
  TZRNFlatBtn* other = add_button("Other", 100, 10);
  EXPECT_TRUE(button->active());
  show();
  focus(other);
  EXPECT_TRUE(other->active());
  EXPECT_FALSE(button->active());
  EXPECT_EQ(form->ActiveDefaultControl(), other);
  focus(button);
  EXPECT_TRUE(button->active());
  EXPECT_FALSE(other->active());
  EXPECT_EQ(form->ActiveDefaultControl(), button);
  button->SETDEFAULT(false);
  EXPECT_EQ(form->DefaultControl(), nullptr);
  other->SETCANCEL(true);
  delete other;
  EXPECT_EQ(form->CancelControl(), nullptr) << "a freed button leaves its form";
}

}  // namespace
}  // namespace zrn::test

namespace zrn::test {
namespace {

// A click handler may free its own button (mouse release, space release, Enter, accelerator):
// nothing of the button is touched afterwards.
TEST_F(FlatButtonInput, ClickHandlerMayFreeTheButton) {
  show();
  enum class Act { kMouse, kSpace, kEnter, kAccelerator };
  const struct {
    const char* label;
    Act act;
  } rows[] = {{"free.mouse_release", Act::kMouse},
              {"free.space_release", Act::kSpace},
              {"free.enter", Act::kEnter},
              {"free.accelerator", Act::kAccelerator}};
  for (const auto& r : rows) {
    TZRNFlatBtn* victim = add_button("&Quit", 100, 10);
    bool freed = false;
    victim->OnClick = [&freed](TComponent* sender) {
      freed = true;
      delete sender;  // the handler itself goes with it: nothing may follow
    };
    switch (r.act) {
      case Act::kMouse: QTest::mouseClick(window(), Qt::LeftButton, {}, at(victim, 10, 10)); break;
      case Act::kSpace: focus(victim); QTest::keyClick(window(), Qt::Key_Space); break;
      case Act::kEnter: focus(victim); QTest::keyClick(window(), Qt::Key_Return); break;
      case Act::kAccelerator: QTest::keyClick(window(), 'q'); break;
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(freed) << r.label;
    EXPECT_EQ(form->ComponentCount(), 1) << r.label;
  }
}

}  // namespace
}  // namespace zrn::test
