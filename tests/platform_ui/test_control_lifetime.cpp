// Lifetimes the dialogs rely on: handles resolve only while their widget lives (also when Qt
// deletes a widget by itself), a control without a parent never shows as a window of its own,
// and the deferred-free list waits while a UiBusy guard is alive and never frees twice.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <memory>

#include "platform/ui/deferred_free.h"
#include "platform/ui/form.h"
#include "platform/ui/screen.h"
#include "platform/ui/widget_registry.h"
#include "tests/common/ui_app.h"

namespace zrn::test {
namespace {

bool shows_as_window(const TControl* c) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w == c->widget() && w->isVisible()) return true;
  return false;
}

TEST(WidgetRegistry, HandlesResolveOnlyWhileAlive) {
  ui_app();
  auto form = std::make_unique<TForm>(nullptr);
  auto* control = new TCustomControl(form.get());
  control->SetParent(form.get());
  const uint64_t handle = control->Handle();
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(control_of_handle(handle), control);
  EXPECT_EQ(widget_of_handle(handle), control->widget());
  EXPECT_EQ(control_of_widget(control->widget()), control);
  EXPECT_EQ(control_of_handle(form->Handle()), form.get());
  delete control;
  EXPECT_EQ(control_of_handle(handle), nullptr) << "registry.freed_control";
  EXPECT_EQ(widget_of_handle(handle), nullptr) << "registry.freed_control";
  EXPECT_EQ(widget_of_handle(0), nullptr);
  EXPECT_EQ(widget_of_handle(12345), nullptr) << "registry.arbitrary_number";
}

// An extension's view registered without a control and deleted with its Qt parent.
TEST(WidgetRegistry, WidgetDeletedByQtNoLongerResolves) {
  ui_app();
  auto* parent = new QWidget();
  auto* view = new QWidget(parent);
  register_widget(view, nullptr);
  const uint64_t handle = handle_of(view);
  EXPECT_EQ(widget_of_handle(handle), view);
  delete parent;
  EXPECT_EQ(widget_of_handle(handle), nullptr);
}

TEST(ControlWindows, ParentlessControlNeverShowsAsWindow) {
  ui_app();
  TCustomControl orphan(nullptr);
  orphan.SetVisible(true);
  orphan.SetBounds(10, 10, 50, 20);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shows_as_window(&orphan)) << "windows.never_parented";

  auto form = std::make_unique<TForm>(nullptr);
  form->Show();
  auto* child = new TCustomControl(nullptr);
  child->SetParent(form.get());
  child->SetVisible(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(child->widget()->isVisible());
  child->SetParent(nullptr);
  child->SetVisible(true);
  QCoreApplication::processEvents();
  EXPECT_FALSE(shows_as_window(child)) << "windows.unparented";

  // A parent freed before its child (owned elsewhere) leaves the child hidden, not a window.
  child->SetParent(form.get());
  form.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(child->Parent(), nullptr);
  EXPECT_FALSE(shows_as_window(child)) << "windows.parent_freed";
  delete child;
}

// The offscreen platform the in-process tests run on measures 96 dpi.
TEST(Screen, OffscreenMetrics) {
  ui_app();
  EXPECT_EQ(screen_pixels_per_inch(), 96);
  EXPECT_GT(screen_width(), 0);
  EXPECT_GT(screen_height(), 0);
}

class Tracked : public TComponent {
 public:
  Tracked(TComponent* owner, int* freed) : TComponent(owner), m_freed(freed) {}
  ~Tracked() override { ++*m_freed; }

 private:
  int* m_freed;
};

TEST(DeferredFree, WaitsForUiBusyAndFreesOnce) {
  int freed = 0;
  auto* c = new Tracked(nullptr, &freed);
  schedule_free(c);
  schedule_free(c);  // twice: still freed once
  {
    UiBusy busy;
    EXPECT_TRUE(UiBusy::active());
    run_deferred_frees();
    EXPECT_EQ(freed, 0) << "deferred.busy_waits";
    EXPECT_TRUE(deferred_frees_pending());
  }
  EXPECT_FALSE(UiBusy::active());
  run_deferred_frees();
  EXPECT_EQ(freed, 1);
  EXPECT_FALSE(deferred_frees_pending());

  // A waiting component freed meanwhile by its owner leaves the list.
  auto* owner = new Tracked(nullptr, &freed);
  auto* owned = new Tracked(owner, &freed);
  schedule_free(owned);
  delete owner;
  EXPECT_EQ(freed, 3);
  EXPECT_FALSE(deferred_frees_pending()) << "deferred.freed_by_owner";
  run_deferred_frees();
  EXPECT_EQ(freed, 3);

  // Owner and owned both waiting: each is freed once, whichever order they go in.
  auto* outer = new Tracked(nullptr, &freed);
  auto* inner = new Tracked(outer, &freed);
  schedule_free(outer);
  schedule_free(inner);
  run_deferred_frees();
  EXPECT_EQ(freed, 5);
  EXPECT_FALSE(deferred_frees_pending());
}

}  // namespace
}  // namespace zrn::test
