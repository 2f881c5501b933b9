// The design frame: where it lies on an element, the bounds a drag gives for each grip (never
// below 5 x 5), moving with the element, arrow keys, forwarded presses, and the mouse grab that
// DETACH and the frame's end release.
#include <QWidget>

#include "controls/design_handle.h"
#include "tests/controls/surface_fixture.h"

namespace zrn::test {
namespace {

class DesignHandle : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    element = add<TCustomControl>(30, 20, 100, 24);
    handle = new TZRNHandle(form.get());
  }
  TCustomControl* element = nullptr;
  TZRNHandle* handle = nullptr;
};

TEST_F(DesignHandle, AttachPlacesFrameAroundElement) {
  EXPECT_FALSE(handle->ISATTACHED());
  EXPECT_FALSE(handle->Visible());
  handle->ATTACH(element);
  EXPECT_TRUE(handle->ISATTACHED());
  EXPECT_EQ(handle->Left(), 28);
  EXPECT_EQ(handle->Top(), 18);
  EXPECT_EQ(handle->Width(), 105);
  EXPECT_EQ(handle->Height(), 29);
  EXPECT_EQ(element->Left(), 30) << "the element does not move";
  handle->SetBounds(0, 0, 1, 1);
  handle->ATTACH(element);
  EXPECT_EQ(handle->Width(), 1) << "attaching the attached element changes nothing";
}

// A press and a move on each grip, released 10 pixels up and left (or the table's amounts).
TEST_F(DesignHandle, DragBoundsForGrips) {
  const struct {
    const char* label;
    int press_x, press_y, release_x, release_y;
    int left, top, width, height;  // the element afterwards
  } rows[] = {
      {"top_left.by_minus_10", 2, 2, -8, -8, 20, 10, 110, 34},
      {"move.inside", 50, 12, 60, 20, 40, 28, 100, 24},
      {"bottom_right.far", 103, 27, -500, -500, 30, 20, 0, 0},
      {"right_edge", 103, 12, 113, 40, 30, 20, 110, 24},
      {"same_point.nothing", 50, 12, 50, 12, 30, 20, 100, 24},
  };
  for (const auto& r : rows) {
    element->SetBounds(30, 20, 100, 24);
    handle->DETACH();
    handle->ATTACH(element);
    int ups = 0;
    handle->OnMouseUp = [&](TComponent*, TMouseButton, TShiftState, int, int) { ++ups; };
    handle->MouseMove(0, r.press_x, r.press_y);  // the grip is found before the press
    handle->MouseDown(TMouseButton::mbLeft, ssLeft, r.press_x, r.press_y);
    handle->MouseMove(ssLeft, r.release_x, r.release_y);
    handle->MouseUp(TMouseButton::mbLeft, 0, r.release_x, r.release_y);
    EXPECT_EQ(element->Left(), r.left) << r.label;
    EXPECT_EQ(element->Top(), r.top) << r.label;
    EXPECT_EQ(element->Width(), r.width) << r.label;
    EXPECT_EQ(element->Height(), r.height) << r.label;
    EXPECT_GE(handle->Width(), 5) << r.label;
    EXPECT_GE(handle->Height(), 5) << r.label;
    EXPECT_EQ(ups, 1) << r.label;
    EXPECT_FALSE(handle->dragging()) << r.label;
  }
}

TEST_F(DesignHandle, ArrowKeysMoveFrameAndElement) {
  handle->ATTACH(element);
  for (uint16_t key : {vk::kRight, vk::kRight, vk::kDown, vk::kLeft, vk::kUp, vk::kUp}) handle->KeyDown(key, 0);
  EXPECT_EQ(element->Left(), 31);
  EXPECT_EQ(element->Top(), 19);
  EXPECT_EQ(handle->Left(), 29);
}

// A press outside the element reaches the windowed control under it, relative to that control;
// elsewhere the parent's surface.
TEST_F(DesignHandle, PressOutsideIsForwarded) {
  auto* other = add<TCustomControl>(200, 100, 50, 50);
  std::vector<std::pair<int, int>> downs;
  other->OnMouseDown = [&](TComponent*, TMouseButton, TShiftState, int x, int y) { downs.emplace_back(x, y); };
  show();
  handle->ATTACH(element);
  handle->MouseDown(TMouseButton::mbLeft, ssLeft, 200 + 5 - 28, 100 + 7 - 18);
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0], std::make_pair(5, 7));
  EXPECT_FALSE(handle->dragging());
}

// Regression: the grab taken by ATTACH outlived DETACH and the frame itself, so the pointer
// stayed with a hidden or freed widget.
TEST_F(DesignHandle, GrabReleasedOnDetachAndEnd) {
  show();
  handle->ATTACH(element);
  EXPECT_TRUE(handle->holds_mouse());
  handle->DETACH();
  EXPECT_FALSE(handle->holds_mouse());
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  handle->ATTACH(element);
  ASSERT_TRUE(handle->holds_mouse());
  delete handle;
  handle = nullptr;
  EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
  // A move without the left button gives the pointer back as well.
  auto* again = new TZRNHandle(form.get());
  again->ATTACH(element);
  ASSERT_TRUE(again->holds_mouse());
  again->MouseMove(0, 10, 10);
  EXPECT_FALSE(again->holds_mouse());
}

// An element freed while attached leaves the frame detached, not pointing at it.
TEST_F(DesignHandle, FreedElementDetaches) {
  handle->ATTACH(element);
  delete element;
  element = nullptr;
  EXPECT_FALSE(handle->ISATTACHED());
}

}  // namespace
}  // namespace zrn::test
