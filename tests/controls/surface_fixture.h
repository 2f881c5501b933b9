// A form of a chosen colour holding drawn controls without windows of their own: their pixels
// are read from the form's client area, so whatever the surface shows around a shape is seen too.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {

class SurfaceFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 320, 240);
  }
  void TearDown() override {
    form.reset();
    QCoreApplication::processEvents();
  }

  template <typename T>
  T* add(int left, int top, int width, int height) {
    auto* c = new T(form.get());
    c->SetParent(form.get());
    c->SetBounds(left, top, width, height);
    return c;
  }
  // The control's rectangle of the client area, the surface behind it included.
  QImage image(const TControl* c) const {
    return form->container_widget()->grab(QRect(c->Left(), c->Top(), c->Width(), c->Height())).toImage();
  }
  void show() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
  }
  QWindow* window() const { return form->widget()->windowHandle(); }
  QPoint at(const TControl* c, int x, int y) const { return c->widget()->mapTo(form->widget(), QPoint(x, y)); }

  std::unique_ptr<TForm> form;
};

// The dialog surfaces the drawn controls are checked on.
struct SurfaceCase {
  const char* label;
  TColor colour;
};
inline constexpr SurfaceCase kWhiteAndBlack[] = {{"white", clWhite}, {"black", clBlack}};

}  // namespace zrn::test
