// The Qt view host over a stand-in for the runtime's widget registry, offscreen: views go into
// the content widget a handle resolves to (a scroll area's viewport for a scroll area), are
// registered, placed, shown and hidden; a host torn down before REMOVE leaves an element without
// a parent, answering view 0; a plate that cannot be painted under its host gets a view below
// the other children; the hooks go with the last plate and come back with the next; wheel
// input the element does not take is left to the parent; a window drag ends with its window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollArea>
#include <QWheelEvent>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_log.h"
#include "ext-audio-elements/core/fx_queries.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/view/fx_qt_host.h"
#include "ext-audio-elements/view/fx_qt_view.h"
#include "ext-audio-elements/view/fx_window_drag.h"
#include "tests/common/ui_app.h"

namespace zrn::fx {
namespace {

std::map<uint64_t, QWidget*> g_live;  // what the runtime's registry would hold
uint64_t handle(QWidget* w) { return reinterpret_cast<uintptr_t>(w); }
void* resolve(uint64_t h) {
  auto it = g_live.find(h);
  return it == g_live.end() ? nullptr : it->second;
}
uint64_t register_view(void* w) {
  auto* widget = static_cast<QWidget*>(w);
  g_live[handle(widget)] = widget;
  QObject::connect(widget, &QObject::destroyed, [h = handle(widget)] { g_live.erase(h); });
  return handle(widget);
}
void live(QWidget* w) {
  g_live[handle(w)] = w;
  QObject::connect(w, &QObject::destroyed, [h = handle(w)] { g_live.erase(h); });
}

int32_t dialog(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& item : items) {
    b += item;
    b += '\0';
  }
  b.append(5, '\0');
  FxStatus = 0;
  FxArgReader args(b.data());
  FxDialogCommand(args);
  return FxStatus;
}

std::string query(const std::string& what, const std::string& name) {
  const std::string b = what + '\0' + name + '\0' + '\0';
  FxArgReader q(b.data());
  FxResult.clear();
  FxQuery(q);
  return FxResult;
}

QWidget* view_of(const std::string& name) {
  const int32_t i = FxFindByName(name);
  if (i < 0 || !FxElements[i]->View) return nullptr;
  return static_cast<QWidget*>(resolve(FxElements[i]->View->handle()));
}

class FxQtHost : public ::testing::Test {
 protected:
  void SetUp() override {
    zrn::test::ui_app();
    FxInstallQtViewHost(resolve, register_view);
    m_dialog = std::make_unique<QWidget>();
    m_dialog->resize(300, 200);
    live(m_dialog.get());
    dialog({"SETPARENT", std::to_string(handle(m_dialog.get())), "77", ""});
  }
  void TearDown() override {
    while (!FxElements.empty()) FxRemoveElement(0);
    FxRemoveQtViewHost();
    m_dialog.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::unique_ptr<QWidget> m_dialog;
};

TEST_F(FxQtHost, ViewsInTheHostWidget) {
  dialog({"ADD", "KNOB", "K", "10", "20", "60", "50", "30"});
  QWidget* v = view_of("K");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->parentWidget(), m_dialog.get());
  EXPECT_EQ(v->geometry(), QRect(20, 10, 60, 50));
  dialog({"SETPOS", "K", "5", "6", "70", "40"});
  EXPECT_EQ(v->geometry(), QRect(6, 5, 70, 40));
  dialog({"HIDE", "K"});
  EXPECT_TRUE(v->isHidden());
  dialog({"SHOW", "K"});
  EXPECT_FALSE(v->isHidden());
  EXPECT_EQ(query("DLGPOS", "K"), "5|6|70|40|" + std::to_string(handle(v)));

  // A parent the registry does not know: no view.
  dialog({"SETPARENT", "12345", "77", ""});
  dialog({"ADD", "LED", "L", "0", "0", "20", "20"});
  EXPECT_EQ(view_of("L"), nullptr);
}

// The host goes first (Qt deletes its children): the element stays, without a parent view;
// its verbs do nothing and REMOVE still works.
TEST_F(FxQtHost, HostTornDownBeforeRemove) {
  dialog({"ADD", "SLIDER", "S", "0", "0", "100", "30"});
  ASSERT_NE(view_of("S"), nullptr);
  m_dialog.reset();
  EXPECT_EQ(query("DLGPOS", "S"), "0|0|100|30|0");
  EXPECT_EQ(dialog({"SHOW", "S"}), 0);
  EXPECT_EQ(dialog({"SETPOS", "S", "1", "1", "50", "20"}), 0);
  EXPECT_EQ(dialog({"SET", "S", "40"}), 0);
  EXPECT_EQ(dialog({"REMOVE", "S"}), 0);
  EXPECT_EQ(FxFindByName("S"), -1);
}

// Plates: painted under a plain content widget (no view); under a scroll area's viewport they
// get a view below every other child. The hooks go with the last such plate and come back.
TEST_F(FxQtHost, PlateHooksAndOwnViews) {
  ::setenv("ZRNFX_DEBUG", "1", 1);
  const int before = FxDebugLinesWritten();
  dialog({"ADD", "LED", "L", "0", "0", "20", "20"});
  dialog({"ADD", "PLATE", "P", "0", "0", "300", "200"});
  EXPECT_EQ(query("DLGPOS", "P"), "0|0|300|200|0");
  EXPECT_FALSE(FxElements[FxFindByName("P")]->OwnPlateView);
  dialog({"REMOVE", "P"});
  dialog({"ADD", "PLATE", "P2", "0", "0", "300", "200"});
  dialog({"REMOVE", "P2"});
  EXPECT_EQ(FxDebugLinesWritten() - before, 4) << "set, removed, set again, removed";

  QScrollArea area;
  area.resize(200, 100);
  live(&area);
  auto* child = new QWidget(area.viewport());
  child->setGeometry(0, 0, 10, 10);
  dialog({"SETPARENT", std::to_string(handle(&area)), "77", ""});
  dialog({"ADD", "PLATE", "Q", "0", "0", "200", "100"});
  QWidget* v = view_of("Q");
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(FxElements[FxFindByName("Q")]->OwnPlateView);
  EXPECT_EQ(v->parentWidget(), area.viewport());
  EXPECT_EQ(area.viewport()->children().indexOf(v), 0) << "below the other children";
  dialog({"REMOVE", "Q"});
  ::unsetenv("ZRNFX_DEBUG");
}

// Wheel input that the element does not take is left to the parent (ignored); a knob takes it.
TEST_F(FxQtHost, WheelLeftToTheParent) {
  dialog({"ADD", "LED", "L", "0", "0", "40", "40"});
  dialog({"ADD", "KNOB", "K", "0", "50", "60", "60", "10"});
  auto wheel_on = [](QWidget* w) {
    QWheelEvent e(QPointF(20, 20), QPointF(20, 20), QPoint(), QPoint(0, 120), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
  };
  EXPECT_FALSE(wheel_on(view_of("L")));
  EXPECT_TRUE(wheel_on(view_of("K")));
  EXPECT_EQ(query("DLGTEXT", "K"), "11");
}

// A view paints only what is shown of it: an element far larger than its dialog costs the
// dialog's size, and its pixels are those of the whole picture's top left.
TEST_F(FxQtHost, HugeElementPaintsWhatIsShown) {
  dialog({"ADD", "LED", "L", "0", "0", "100000", "100000", "80", "", "BACK=102030"});
  m_dialog->show();
  const QImage shown = m_dialog->grab().toImage();
  ASSERT_FALSE(shown.isNull());
  EXPECT_EQ(shown.pixelColor(5, 5), QColor(16, 32, 48));
  EXPECT_EQ(shown.pixelColor(299, 199), QColor(16, 32, 48));
}

// A plate's host goes first: the plate keeps no host view (a later widget may get the address),
// and its removal takes the hooks away.
TEST_F(FxQtHost, PlateHostTornDownFirst) {
  dialog({"ADD", "PLATE", "P", "0", "0", "300", "200"});
  ASSERT_NE(FxElements[FxFindByName("P")]->HostView, 0u);
  m_dialog.reset();
  EXPECT_EQ(FxElements[FxFindByName("P")]->HostView, 0u);
  EXPECT_EQ(dialog({"SETPOS", "P", "1", "1", "50", "20"}), 0);
  EXPECT_EQ(dialog({"REMOVE", "P"}), 0);
}

// A window drag follows the pointer past 4 points only, and a window closed during the drag
// ends it: the rest of the pointer's way moves nothing.
TEST_F(FxQtHost, WindowDrag) {
  auto window = std::make_unique<QWidget>();
  window->move(100, 100);
  FxBeginWindowDrag(window.get(), QPoint(500, 500));
  FxMoveWindowDrag(QPoint(504, 496));
  EXPECT_EQ(window->pos(), QPoint(100, 100));
  FxMoveWindowDrag(QPoint(505, 500));
  EXPECT_EQ(window->pos(), QPoint(105, 100));
  FxEndWindowDrag(QPoint(510, 490));
  EXPECT_EQ(window->pos(), QPoint(110, 90));
  EXPECT_FALSE(FxWindowDragActive());

  FxBeginWindowDrag(window.get(), QPoint(0, 0));
  FxMoveWindowDrag(QPoint(20, 20));
  ASSERT_TRUE(FxWindowDragActive());
  window.reset();
  FxMoveWindowDrag(QPoint(40, 40));
  EXPECT_FALSE(FxWindowDragActive());
  FxEndWindowDrag(QPoint(50, 50));
}

}  // namespace
}  // namespace zrn::fx
