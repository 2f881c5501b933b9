// A shown form holding flat buttons, with synthetic input through the form's QWindow and probes
// of a button's pixels away from its caption.
#pragma once

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "controls/flat_button.h"
#include "platform/ui/form.h"
#include "tests/common/ui_app.h"

namespace zrn::test {

class FlatButtonFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui_app();
    form = std::make_unique<TForm>(nullptr);
    form->SetBounds(100, 100, 320, 200);
    button = add_button("OK", 10, 10);
  }
  void TearDown() override {
    form.reset();
    QCoreApplication::processEvents();
  }

  TZRNFlatBtn* add_button(const std::string& caption, int left, int top) {
    auto* b = new TZRNFlatBtn(form.get());
    b->SetParent(form.get());
    b->SetBounds(left, top, 75, 25);
    b->SetCaption(caption);
    return b;
  }
  // Counts the button's clicks.
  int* count_clicks(TZRNFlatBtn* b) {
    auto counter = std::make_shared<int>(0);
    m_counters.push_back(counter);
    b->OnClick = [counter](TComponent*) { ++*counter; };
    return counter.get();
  }

  void show() {
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // The pointer arrives from a blank spot of the form, as a user's would; a different one each
    // time, since Qt drops a move to where the pointer already is.
    static int arrivals = 0;
    QTest::mouseMove(window(), QPoint(form->Width() - 5 - arrivals++ % 20, form->Height() - 5));
    QCoreApplication::processEvents();
  }
  void focus(TWinControl* c) {
    c->SetFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(c->Focused());
  }
  QWindow* window() const { return form->widget()->windowHandle(); }
  // A point of the control in the form window's coordinates.
  QPoint at(const TControl* c, int x, int y) const {
    return c->widget()->mapTo(form->widget(), QPoint(x, y));
  }
  QImage image(const TControl* c) const { return c->widget()->grab().toImage(); }

  // The darkest and the brightest pixel brightness around the caption (the button's middle).
  static std::pair<int, int> caption_extremes(const QImage& img) {
    int lo = 255, hi = 0;
    for (int y = img.height() / 4; y < img.height() * 3 / 4; ++y)
      for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) {
        const int v = qGray(img.pixel(x, y));
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
    return {lo, hi};
  }

  std::unique_ptr<TForm> form;
  TZRNFlatBtn* button = nullptr;

 private:
  std::vector<std::shared_ptr<int>> m_counters;
};

}  // namespace zrn::test
