// Packed applications showing the button, picture and text elements on the real X server: the
// X pointer crossing two BITMAPs, and a dialog of every one of these element types, clicked and
// keyed as a user would, with what it shows read back from the display.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "tests/controls/acon_builder.h"
#include "tests/dialogs_xvfb/packed_driver.h"

namespace zrn::test {
namespace {

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::string waits_for(int events) {
  std::string s;
  for (int i = 0; i < events; ++i) s += "WAIT EVENT,20\nWRITELINE CONSOLE,[@EVENT()]\n";
  return s;
}

// Entering the second picture sends the first its leave before the second's enter; once the
// pointer is over the bare dialog, the waiting script sends the second its leave.
TEST_F(RealInput, MouseOverPairsAcrossTwoBitmaps) {
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XHover,0,0,300,120\n"
      "DIALOG ADD,BITMAP,B1,10,10,40,40,,,MOUSEOVER\n"
      "DIALOG ADD,BITMAP,B2,10,80,40,40,,,MOUSEOVER\n"
      "DIALOG SHOW\n" +
          waits_for(4),
      {}, [] {
        const std::string w = find_window("XHover");
        ASSERT_FALSE(w.empty());
        focus_window(w);
        move_in(w, 200, 100);
        pause_ms(200);
        const std::pair<int, int> path[] = {{30, 30}, {32, 33}, {100, 30}, {102, 33}, {200, 100}};
        for (const auto& [x, y] : path) {
          move_in(w, x, y);
          pause_ms(250);
        }
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "[B1ENTER]\r\n[B1LEAVE]\r\n[B2ENTER]\r\n[B2LEAVE]\r\n") << r.err;
}

bool dominant_red(QRgb p) { return qRed(p) > 150 && qRed(p) > 2 * qBlue(p) && qRed(p) > 2 * qGreen(p); }
bool dominant_blue(QRgb p) { return qBlue(p) > 150 && qBlue(p) > 2 * qRed(p) && qBlue(p) > 2 * qGreen(p); }

std::string green_bmp() {
  QImage picture(32, 32, QImage::Format_RGB32);
  picture.fill(QColor(0, 200, 0));
  QByteArray bytes;
  QBuffer out(&bytes);
  out.open(QIODevice::WriteOnly);
  picture.save(&out, "BMP");
  return bytes.toStdString();
}

// One dialog of BUTTON (styled, DEFAULT), Cancel and Help buttons, BITBTN, BITMAP, ANIICON,
// TASKICON, a GROUP holding a TEXT, EXTTEXT, LINE, SHAPE and GRADIENT. The animated icon shows
// its red and blue frames in turn, the gradient runs from red to blue, the shape and picture show
// their colours; Enter, clicks, Esc and F1 arrive as the script's events in order.
TEST_F(RealInput, EveryButtonPictureAndTextElement) {
  TempDir files;
  AconSpec spec;
  spec.icons = {icon_32bit(0xFF0000), icon_32bit(0x0000FF)};
  write_file(files.path() + "/spin.ani", make_acon(spec));
  write_file(files.path() + "/green.bmp", green_bmp());
  const std::string at = files.path() + "/";
  std::set<std::string> frame_colours;
  QImage shot;
  const ScriptRun r = run_driven(
      "DIALOG CREATE,XAll,0,0,420,240\n"
      "DIALOG ADD,STYLE,paint,,,B,BLUE,WHITE\n"
      "DIALOG ADD,BUTTON,Go,10,10,64,24,Go,,DEFAULT,paint\n"
      "DIALOG ADD,BUTTON,Cancel,10,80,64,24\n"
      "DIALOG ADD,BUTTON,Help,10,150,64,24\n"
      "DIALOG ADD,BITBTN,BB,10,220,40,30," + at + "green.bmp,Pic\n"
      "DIALOG ADD,BITMAP,P1,10,270,32,32," + at + "green.bmp,,CLICK\n"
      "DIALOG ADD,ANIICON,A1,10,320,32,32," + at + "spin.ani,,CLICK\n"
      "DIALOG ADD,TASKICON,Tray,,tip,MOUSEOVER\n"
      "DIALOG ADD,GROUP,G1,60,10,200,80,Box,,paint\n"
      "DIALOG ADD,TEXT,T1,80,20,100,20,Hello,,CLICK\n"
      "DIALOG ADD,EXTTEXT,X1,110,20,150,20,<b>bold</b> text\n"
      "DIALOG ADD,LINE,L1,150,10,400,2\n"
      "DIALOG ADD,SHAPE,S1,170,10,40,40,RED,BLUE,,CIRCLE,CLICK\n"
      "DIALOG ADD,GRADIENT,Gr,170,100,100,40,RED,BLUE,,LEFT,CLICK\n"
      "DIALOG SHOW\n" +
          waits_for(9),
      {}, [&] {
        const std::string w = find_window("XAll");
        ASSERT_FALSE(w.empty());
        focus_window(w);
        // The script pumps messages only while it waits, so the frames advance from here on.
        for (int i = 0; i < 20 && frame_colours.size() < 2; ++i) {
          shot = window_pixels(w);
          if (shot.isNull()) break;
          const QRgb frame = shot.pixel(336, 26);
          if (dominant_red(frame)) frame_colours.insert("red");
          if (dominant_blue(frame)) frame_colours.insert("blue");
          pause_ms(60);
        }
        xdotool({"key", "Return"});
        // BITBTN, BITMAP, ANIICON, the TEXT inside the group, SHAPE, GRADIENT.
        const std::pair<int, int> clicks[] = {{240, 25}, {286, 26}, {336, 26}, {40, 90}, {30, 190}, {150, 190}};
        for (const auto& [x, y] : clicks) {
          pause_ms(150);
          click_in(w, x, y);
        }
        pause_ms(150);
        xdotool({"key", "Escape"});
        pause_ms(150);
        xdotool({"key", "F1"});
      });
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out,
            "[GOBUTTON]\r\n[BBBUTTON]\r\n[P1CLICK]\r\n[A1CLICK]\r\n[T1CLICK]\r\n[S1CLICK]\r\n"
            "[GRCLICK]\r\n[CANCELBUTTON]\r\n[HELPBUTTON]\r\n")
      << r.err;
  ASSERT_FALSE(shot.isNull()) << "xwd could not read the window";
  EXPECT_EQ(frame_colours, (std::set<std::string>{"blue", "red"}));
  EXPECT_TRUE(dominant_red(shot.pixel(102, 190)));   // the gradient's left end
  EXPECT_TRUE(dominant_blue(shot.pixel(197, 190)));  // and its right end
  EXPECT_TRUE(dominant_red(shot.pixel(30, 190)));    // the circle's fill
  EXPECT_EQ(QColor(shot.pixel(286, 26)), QColor(0, 200, 0));
}

}  // namespace
}  // namespace zrn::test
