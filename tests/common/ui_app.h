// The application object of an in-process UI test: made once, on first use, for the platform the
// test runs on (offscreen unless QT_QPA_PLATFORM says otherwise), and kept until the process ends.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>

#include "platform/ui/colour.h"

namespace zrn::test {

inline QApplication& ui_app() {
  static int argc = 1;
  static char name[] = "zrntest";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);  // never freed: widgets may outlive statics
  return *app;
}

// The pixel at (x, y) as a $00BBGGRR colour.
inline TColor pixel_of(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return rgb_colour(c.red(), c.green(), c.blue());
}

inline TColor grey(int v) { return rgb_colour(v, v, v); }

}  // namespace zrn::test
