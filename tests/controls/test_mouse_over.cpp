// The mouse-over hand-over through MOUSEINCONTROL: the previous holder's leave comes before the
// next element's enter, synchronously and without pumping messages; a freed holder is
// forgotten; the wait loop sends the holder its leave once the mouse is elsewhere.
#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

#include "controls/mouse_over.h"
#include "engine/dialog_services.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

// An element as the picture and markup-label elements are: it enters on a mouse move over it and
// leaves on CM_MOUSELEAVE only.
class HoverElement : public TCustomControl {
 public:
  HoverElement(TComponent* owner, std::string* log, const char* name) : TCustomControl(owner) {
    OnMouseEnter = [log, name](TComponent*) { *log += std::string(name) + "+ "; };
    OnMouseLeave = [log, name](TComponent*) { *log += std::string(name) + "- "; };
  }
  void MouseMove(TShiftState, int, int) override { state.enter(*this); }
  // The toolkit's own enter and leave notifications play no part in this protocol.
  void MouseEnter() override {}
  void MouseLeave() override {}
  void CMMouseLeave() override { state.leave(*this); }
  MouseOverState state;
};

class MouseOver : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    MOUSEINCONTROL = nullptr;
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(50, 50, 300, 120);
    a = add("A", 10);
    b = add("B", 150);
  }
  void TearDown() override {
    form.reset();
    MOUSEINCONTROL = nullptr;
  }
  HoverElement* add(const char* name, int left) {
    auto* e = new HoverElement(form.get(), &log, name);
    e->SetParent(form.get());
    e->SetBounds(left, 10, 100, 50);
    return e;
  }
  QWindow* window() const { return form->widget()->windowHandle(); }
  QPoint at(const TControl* c, int x, int y) const { return c->widget()->mapTo(form->widget(), QPoint(x, y)); }

  std::string log;
  std::unique_ptr<TForm> form;
  HoverElement* a = nullptr;
  HoverElement* b = nullptr;
};

// Real pointer moves from A onto B: A's leave is logged before B's enter, and B holds.
TEST_F(MouseOver, HandOverOrderFromRealMoves) {
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  QTest::mouseMove(window(), at(a, 20, 20));
  QTest::mouseMove(window(), at(a, 30, 20));
  QCoreApplication::processEvents();
  EXPECT_EQ(mouse_over_holder(), a);
  EXPECT_EQ(MOUSEINCONTROL, static_cast<void*>(a));
  QTest::mouseMove(window(), at(b, 20, 20));
  QCoreApplication::processEvents();
  EXPECT_EQ(log, "A+ A- B+ ");
  EXPECT_EQ(mouse_over_holder(), b);
  EXPECT_FALSE(a->state.inside());
}

// The hand-over runs inside a mouse handler: nothing queued may run during it (a pump there could
// free the element or re-enter the handler).
TEST_F(MouseOver, HandOverPumpsNothing) {
  a->state.enter(*a);
  bool queued_ran = false;
  QMetaObject::invokeMethod(&ui_app(), [&] { queued_ran = true; }, Qt::QueuedConnection);
  bool ran_before_enter = true;
  b->OnMouseEnter = [&](TComponent*) { ran_before_enter = queued_ran; };
  b->state.enter(*b);
  EXPECT_FALSE(ran_before_enter);
  EXPECT_EQ(log, "A+ A- ");
  EXPECT_EQ(mouse_over_holder(), b);
  QCoreApplication::processEvents();
  EXPECT_TRUE(queued_ran);
}

// Entering twice or leaving when outside changes nothing; a holder freed is forgotten; a run
// start that resets MOUSEINCONTROL leaves no stale holder behind.
TEST_F(MouseOver, HolderLifetime) {
  EXPECT_TRUE(a->state.enter(*a));
  EXPECT_FALSE(a->state.enter(*a)) << "holder.enter_twice";
  EXPECT_EQ(log, "A+ ");
  EXPECT_TRUE(a->state.leave(*a));
  EXPECT_FALSE(a->state.leave(*a)) << "holder.leave_twice";
  EXPECT_EQ(MOUSEINCONTROL, nullptr);

  b->state.enter(*b);
  delete b;
  b = nullptr;
  EXPECT_EQ(MOUSEINCONTROL, nullptr) << "holder.freed";
  EXPECT_EQ(mouse_over_holder(), nullptr);

  a->state.enter(*a);
  MOUSEINCONTROL = nullptr;  // what a run start does
  EXPECT_EQ(mouse_over_holder(), nullptr) << "holder.reset_by_run_start";
  int foreign = 0;
  MOUSEINCONTROL = &foreign;  // a value not set by the hand-over is never taken for a control
  EXPECT_EQ(mouse_over_holder(), nullptr) << "holder.foreign_value";
  track_mouse_leave();
  EXPECT_EQ(MOUSEINCONTROL, static_cast<void*>(&foreign));
}

// The wait loop's pass: the holder stays while the cursor is over it and gets its leave once the
// control under the cursor is another one.
TEST_F(MouseOver, WaitLoopTracking) {
  form->Show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  a->state.enter(*a);
  QCursor::setPos(a->widget()->mapToGlobal(QPoint(20, 20)));
  QCoreApplication::processEvents();
  ASSERT_EQ(control_at_cursor(), a) << "the offscreen platform places the cursor";
  track_mouse_leave();
  EXPECT_EQ(mouse_over_holder(), a) << "track.still_over_holder";
  QCursor::setPos(form->widget()->mapToGlobal(QPoint(280, 100)));  // the form, no element
  QCoreApplication::processEvents();
  EXPECT_EQ(mouse_over_holder(), a) << "the move alone leaves nobody";
  track_mouse_leave();
  EXPECT_EQ(mouse_over_holder(), nullptr) << "track.moved_to_another_control";
  EXPECT_EQ(log.substr(log.size() - 3), "A- ");
  track_mouse_leave();  // nobody holds: nothing happens
}

}  // namespace
}  // namespace zrn::test
