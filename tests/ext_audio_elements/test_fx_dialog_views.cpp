// Audio-style elements in a real dialog, in-process on the offscreen platform: each element is
// a view on top of its placeholder; a plate is painted under the dialog's own controls (a grab
// shows its texture around an EDIT, the EDIT on top, and through an LED's background) and goes
// with REMOVE; removing a dialog while a plate drags its window or a slider is held leaves
// everything working; AUTO meters follow the level file, and a FIFO in its place blocks nothing.
#include <sys/stat.h>

#include <QTest>
#include <QWindow>
#include <chrono>
#include <ctime>
#include <fstream>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/render/fx_plate.h"
#include "tests/ext_audio_elements/fx_dialog_harness.h"

namespace zrn::fx::test {
namespace {

Rgb rgb_at(const QImage& image, int x, int y) {
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

// The texture a 300 x 200 default plate has, drawn here independently of the dialog.
class PlatePixels {
 public:
  PlatePixels() {
    m_plate.Kind = kPlate;
    m_plate.Width = 300;
    m_plate.Height = 200;
    m_surface = FxPlateTexture(m_plate);
  }
  Rgb at(int x, int y) const {
    cairo_surface_flush(m_surface->image);
    const unsigned char* row = cairo_image_surface_get_data(m_surface->image) +
                               static_cast<size_t>(y) * cairo_image_surface_get_stride(m_surface->image);
    uint32_t px;
    std::memcpy(&px, row + 4 * static_cast<size_t>(x), 4);
    return {static_cast<int>((px >> 16) & 255), static_cast<int>((px >> 8) & 255),
            static_cast<int>(px & 255)};
  }

 private:
  TVu m_plate;
  const TFxSurface* m_surface = nullptr;
};

using FxDialogViews = FxDialogRun;

TEST_F(FxDialogViews, PlateUnderStandardControls) {
  const PlatePixels plate;
  QImage with_plate, without_plate;
  bool led_is_a_view = false;
  when(has("L"), [&](TZRNDialog& d) {
    with_plate = d.widget()->grab().toImage();
    led_is_a_view = view_of(d, "L") != nullptr;
    when(lacks("P"), [&](TZRNDialog& d2) { without_plate = d2.widget()->grab().toImage(); });
  });
  const zrn::test::RunResult r = run(
      "DIALOG ADD,PLATE,P,0,0,300,200\n"
      "DIALOG ADD,EDIT,E1,20,20,100,24\n"
      "DIALOG ADD,LED,L,100,20,40,40,80\n"
      "DIALOG SHOW\n"
      "WRITELINE CONSOLE,[@DLGPOS(P,I)][@DLGTEXT(L)]\n"
      "WAIT 0.5\n"
      "DIALOG REMOVE,P\n"
      "WAIT 0.5\n");
  EXPECT_EQ(r.out, "[%0][80]\r\n") << "a plate under the dialog has no view of its own";
  ASSERT_FALSE(with_plate.isNull());
  ASSERT_FALSE(without_plate.isNull());
  EXPECT_TRUE(led_is_a_view);
  // Plate rows and edges where nothing covers it; the EDIT and the LED stay on top.
  for (const QPoint p : {QPoint(0, 0), QPoint(5, 1), QPoint(150, 150), QPoint(299, 120),
                         QPoint(200, 199), QPoint(250, 60)}) {
    EXPECT_EQ(rgb_at(with_plate, p.x(), p.y()), plate.at(p.x(), p.y())) << p.x() << "," << p.y();
    EXPECT_NE(rgb_at(without_plate, p.x(), p.y()), plate.at(p.x(), p.y())) << p.x() << "," << p.y();
  }
  EXPECT_EQ(rgb_at(with_plate, 60, 30), rgb_at(without_plate, 60, 30)) << "the EDIT is on top";
  EXPECT_EQ(rgb_at(with_plate, 20, 100), plate.at(20, 100)) << "the plate through the LED's view";
}

// A DRAG plate moves the window, then a slider is held and dragged; the dialog goes meanwhile.
// Nothing that is gone is reached afterwards, and a second dialog's knob still works.
TEST_F(FxDialogViews, DialogRemovedDuringDrags) {
  when(has("S"), [](TZRNDialog& d) {
    QWindow* win = d.widget()->windowHandle();
    const QPoint on_plate = in_window(d, "P", QPoint(5, 5));
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, on_plate);
    QTest::mouseMove(win, on_plate + QPoint(20, 20));
    QTest::mouseRelease(win, Qt::LeftButton, Qt::NoModifier, on_plate + QPoint(20, 20));
    const QPoint on_slider = in_window(d, "S", QPoint(10, 10));
    QTest::mousePress(win, Qt::LeftButton, Qt::NoModifier, on_slider);
    QTest::mouseMove(win, on_slider + QPoint(30, 0));
  });
  when(has("K"), [](TZRNDialog& d) {
    QWindow* win = d.widget()->windowHandle();
    QTest::mouseClick(win, Qt::LeftButton, Qt::NoModifier, in_window(d, "K", QPoint(30, 10)));
  });
  const zrn::test::RunResult r = run(
      "DIALOG ADD,PLATE,P,0,0,300,40,,,DRAG\n"
      "DIALOG ADD,SLIDER,S,50,20,200,30\n"
      "DIALOG SHOW\n"
      "WAIT 0.4\n"
      "WRITELINE CONSOLE,[@EVENT()]\n"
      "DIALOG CLOSE\n"
      "DIALOG CREATE,Second,-1,0,200,100\n"
      "DIALOG ADD,KNOB,K,0,0,60,60\n"
      "DIALOG SHOW\n"
      "WAIT 0.6\n"
      "WRITELINE CONSOLE,[@DLGTEXT(K)]\n");
  EXPECT_EQ(r.out.substr(0, 11), "[SCHANGE]\r\n") << r.out;
  EXPECT_EQ(r.out.substr(r.out.find('\n') + 1), "[50]\r\n") << r.out;
}

// The level file of this process, as the level writer leaves it: "VLVL", the stamp in
// milliseconds of the monotonic clock, the left and the right level, little-endian.
std::string level_path() { return "/tmp/zrnaudio70-lvl-" + std::to_string(::getpid()); }

void write_levels(int32_t left, int32_t right) {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t stamp = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  std::string r = "VLVL";
  for (int i = 0; i < 8; ++i) r += static_cast<char>((static_cast<uint64_t>(stamp) >> (8 * i)) & 255);
  for (int32_t v : {left, right}) {
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 255);
  }
  const std::string part = level_path() + ".part";
  std::ofstream(part, std::ios::binary) << r;
  std::filesystem::rename(part, level_path());
}

class FxLevelDialog : public FxDialogRun {
 protected:
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(level_path(), ec);
    FxDialogRun::TearDown();
  }
};

// AUTO elements follow the file on the main thread's timers while the script waits: each by
// its channel, with no change event; an AUTO CPU element keeps the value the script set.
TEST_F(FxLevelDialog, AutoElementsFollowTheFile) {
  QTimer writer;
  QObject::connect(&writer, &QTimer::timeout, [] { write_levels(80, 25); });
  write_levels(80, 25);
  writer.start(50);
  const zrn::test::RunResult r = run(
      "DIALOG ADD,VUMETER,L,0,0,100,60,0,,AUTO,CHAN=G\n"
      "DIALOG ADD,BARGRAPH,R,70,0,100,20,0,,AUTO,AUDIO,CHAN=D\n"
      "DIALOG ADD,LED,M,100,0,20,20,0,,AUTO\n"
      "DIALOG ADD,SLIDER,C,130,0,100,20,0,,AUTO,CPU\n"
      "DIALOG SET,C,33\n"
      "DIALOG SHOW\n"
      "WAIT 0.4\n"
      "WRITELINE CONSOLE,[@DLGTEXT(L)][@DLGTEXT(R)][@DLGTEXT(M)][@DLGTEXT(C)][@EVENT()]\n");
  writer.stop();
  EXPECT_EQ(r.out, "[80][25][80][33][]\r\n") << r.message;
}

// A FIFO planted under the file's name is never opened for a blocking read: the meters read
// no level and the script ends as it should.
TEST_F(FxLevelDialog, FifoInPlaceBlocksNothing) {
  std::filesystem::remove(level_path());
  ASSERT_EQ(::mkfifo(level_path().c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  const zrn::test::RunResult r = run(
      "DIALOG ADD,VUMETER,L,0,0,100,60,40,,AUTO\n"
      "DIALOG SHOW\n"
      "WAIT 0.3\n"
      "WRITELINE CONSOLE,[@DLGTEXT(L)]\n");
  EXPECT_EQ(r.out, "[0]\r\n") << r.message;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

}  // namespace
}  // namespace zrn::fx::test
