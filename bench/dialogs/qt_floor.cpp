// The floor the dialog benchmarks are measured against: the least a Qt Widgets program of our
// own does for the same result, with nothing of the runtime in it.
//
//   qt_floor buttons N   one window with N push buttons (the benchmarks' grid), shown; the
//                        program ends as soon as the window has painted once
//   qt_floor edit N      one window with a line edit, shown; N times a new text is set and read
//                        back, then the program ends
//   qt_floor edit-pumped N  the same, letting the event loop run before each setting and each
//                        reading, as a program that stays responsive while it works does
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Tells the application to end once the window has painted for the first time.
class Window : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (m_painted) return;
    m_painted = true;
    QTimer::singleShot(0, qApp, &QApplication::quit);
  }

 private:
  bool m_painted = false;
};

int buttons(int count) {
  Window window;
  // The same grid as the packed benchmark applications: rows of ten 64 x 24 buttons.
  window.resize(710, 10 + 30 * ((count + 9) / 10));
  for (int i = 0; i < count; ++i) {
    auto* b = new QPushButton(QStringLiteral("Button %1").arg(i), &window);
    b->setGeometry(10 + 70 * (i % 10), 10 + 30 * (i / 10), 64, 24);
  }
  window.show();
  return QApplication::exec();
}

int edit(int count, bool pumped) {
  QWidget window;
  window.resize(300, 100);
  auto* e = new QLineEdit(QStringLiteral("start"), &window);
  e->setGeometry(10, 10, 200, 20);
  window.show();
  QByteArray last;
  for (int i = 1; i <= count; ++i) {
    if (pumped) QApplication::processEvents();
    e->setText(QStringLiteral("value %1").arg(i));
    if (pumped) QApplication::processEvents();
    last = e->text().toUtf8();
  }
  std::printf("%s\n", last.constData());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: qt_floor buttons|edit|edit-pumped COUNT\n");
    return 2;
  }
  QApplication application(argc, argv);
  const int count = std::atoi(argv[2]);
  if (std::strcmp(argv[1], "buttons") == 0) return buttons(count);
  if (std::strcmp(argv[1], "edit") == 0) return edit(count, false);
  if (std::strcmp(argv[1], "edit-pumped") == 0) return edit(count, true);
  return 2;
}
