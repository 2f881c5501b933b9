// The pill, its snapshots, screens and starting programs, in-process on Qt's offscreen platform
// with two screens: a primary one of 1280x900 at the origin and a second one of 1024x768 placed
// to its right, 100 pixels lower. Calls go through the extension's entry points.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QRegion>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/ext_speech/voice_calls.h"
#include "ext-speech/desktop/pill_snapshots.h"
#include "ext-speech/voice_entry.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

void pump(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

class Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static test::TempDir* dir = new test::TempDir;
    const std::string config = dir->path() + "/screens.json";
    test::write_file(config,
                     R"({"screens": [)"
                     R"({"name": "main", "x": 0, "y": 0, "width": 1280, "height": 900,)"
                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},)"
                     R"({"name": "right", "x": 1280, "y": 100, "width": 1024, "height": 768,)"
                     R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
    static int argc = 1;
    static char name[] = "desktoptest";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // never freed: widgets may outlive statics
    int32_t mp = 0, bs = 0;
    voice_init([](const char*) {}, &mp, &bs);
  }
};

// The pill is found by its exact title, placed from the primary screen's top-left corner, and
// reported as left|top|right|bottom; unknown titles fail until a window is known, later PILLs move
// and resize the window first found whatever title they give, and the rounded mask follows the
// height. A freed dialog is forgotten, and a later PILL looks for a window again.
TEST_F(Desktop, PillPlacesTheTitledDialog) {
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "");
  auto* dialog = new QWidget;
  dialog->setWindowTitle("Pill");
  dialog->setFixedSize(300, 200);  // as dialogs of a fixed border are
  dialog->show();

  EXPECT_EQ(command({"VOICE", "PILL", "pill", "1", "2", "3", "4"}), -1);
  EXPECT_EQ(error_text(), "Pill not found");
  EXPECT_EQ(command({"VOICE", "PILL", "Pill ", "1", "2", "3", "4"}), -1);
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "");

  EXPECT_EQ(command({"VOICE", "PILL", "Pill", " 100 ", "20", "200", "40"}), 0);
  EXPECT_EQ(error_text(), "");
  EXPECT_EQ(function({"VOICE", "WINRECT", "x"}), "100|20|300|60");
  const Qt::WindowFlags flags = dialog->windowFlags();
  for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                           Qt::WindowDoesNotAcceptFocus}) {
    EXPECT_TRUE(flags.testFlag(f)) << f;
  }
  EXPECT_EQ(dialog->windowType(), Qt::Tool);
  EXPECT_TRUE(dialog->testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_TRUE(dialog->isVisible());
  // Radius 20: the corner itself is cut, a point near it inside the round end is kept.
  QRegion mask = dialog->mask();
  EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 200, 40));
  EXPECT_FALSE(mask.contains(QPoint(0, 0)));
  EXPECT_FALSE(mask.contains(QPoint(199, 39)));
  EXPECT_TRUE(mask.contains(QPoint(5, 12)));
  EXPECT_TRUE(mask.contains(QPoint(100, 0)));

  EXPECT_EQ(command({"VOICE", "PILL", "Another", "10", "30", "150", "60"}), 0);
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "10|30|160|90");
  mask = dialog->mask();
  EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 150, 60));
  EXPECT_FALSE(mask.contains(QPoint(5, 12)));  // radius 30 now
  EXPECT_TRUE(mask.contains(QPoint(75, 0)));
  // No numbers: a 1x1 window at the origin (windows have at least one pixel).
  EXPECT_EQ(command({"VOICE", "PILL", "Pill"}), 0);
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "0|0|1|1");

  delete dialog;
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "");
  EXPECT_EQ(command({"VOICE", "PILL", "Second", "5", "6", "70", "20"}), -1);
  EXPECT_EQ(error_text(), "Pill not found");
  auto* second = new QWidget;
  second->setWindowTitle("Second");
  EXPECT_EQ(command({"VOICE", "PILL", "Second", "5", "6", "70", "20"}), 0);
  EXPECT_EQ(function({"VOICE", "WINRECT", ""}), "5|6|75|26");
  delete second;
}

// MONITOR: the work area of the first screen holding the point, from the primary screen's
// top-left corner; a point in no screen gives an empty text.
TEST_F(Desktop, MonitorWorkAreas) {
  struct Row {
    const char* label;
    std::vector<std::string> args;
    const char* expected;
  };
  const Row rows[] = {
      {"primary.none", {}, "0|0|1280|900"},
      {"primary.inside", {"640", "899"}, "0|0|1280|900"},
      {"second.left_edge", {"1280", "100"}, "1280|100|2304|868"},
      {"second.inside", {" 2000 ", "500"}, "1280|100|2304|868"},
      {"gap.above_second", {"1300", "50"}, ""},
      {"outside.below", {"10", "900"}, ""},
      {"outside.left", {"-1", "10"}, ""},
      {"outside.right", {"2304", "500"}, ""},
  };
  for (const Row& r : rows) {
    std::vector<std::string> items = {"VOICE", "MONITOR"};
    items.insert(items.end(), r.args.begin(), r.args.end());
    EXPECT_EQ(function(items), r.expected) << r.label;
  }
}

// Snapshots: every visible window, by its place among the application's windows, written whole
// through a temporary file; the timer that SONVEX_SHOT starts with the first pill saves them
// once a second.
TEST_F(Desktop, SnapshotsOfVisibleWindows) {
  test::TempDir shots;
  auto* hidden = new QWidget;
  hidden->setWindowTitle("Hidden");
  hidden->resize(50, 50);
  hidden->show();
  hidden->hide();
  auto* shown = new QWidget;
  shown->setWindowTitle("Shot");
  shown->resize(80, 30);
  shown->show();
  pump(50);
  EXPECT_EQ(SAVEWINDOWSHOTS(shots.path()), 1);
  std::vector<std::string> names;
  if (DIR* d = ::opendir(shots.path().c_str())) {
    while (dirent* e = ::readdir(d)) {
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    }
    ::closedir(d);
  }
  ASSERT_EQ(names.size(), 1u);  // no temporary file left
  EXPECT_EQ(names[0], "f1.png");  // the hidden window is the first
  EXPECT_EQ(test::read_file(shots.path() + "/f1.png").substr(0, 4), "\x89PNG");

  test::TempDir timed;
  ::setenv("SONVEX_SHOT", timed.path().c_str(), 1);
  EXPECT_EQ(command({"VOICE", "PILL", "Shot", "0", "0", "80", "30"}), 0);
  ::unsetenv("SONVEX_SHOT");
  pump(1300);
  EXPECT_FALSE(test::read_file(timed.path() + "/f1.png").empty());
  delete shown;
  delete hidden;
}

bool has_zombie_child() {
  DIR* d = ::opendir("/proc");
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = ::readdir(d)) {
    std::ifstream stat(std::string("/proc/") + e->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...
    const size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    long ppid = 0;
    if (std::sscanf(line.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
        ppid == ::getpid() && state == 'Z') {
      found = true;
    }
  }
  ::closedir(d);
  return found;
}

// LAUNCH starts the named program itself (a path with a blank is no command line), in a session
// of its own, and reaps it when it ends; a missing program fails.
TEST_F(Desktop, LaunchStartsAProgram) {
  EXPECT_EQ(command({"VOICE", "LAUNCH", "zrn-no-such-program"}), -1);
  EXPECT_EQ(error_text(), "Program not found");
  EXPECT_EQ(command({"VOICE", "LAUNCH", " "}), -1);
  EXPECT_EQ(error_text(), "Program not found");

  test::TempDir dir;
  const std::string program = dir.path() + "/my app";
  const std::string marker = dir.path() + "/ran";
  // Field 6 of its stat line is the session id (the name in brackets may hold blanks).
  test::write_file(program, "#!/bin/sh\nsed 's/.*) //' /proc/$$/stat | cut -d' ' -f4 > '" + marker +
                                ".tmp'\necho \"$#\" >> '" + marker + ".tmp'\nmv '" + marker +
                                ".tmp' '" + marker + "'\n");
  ::chmod(program.c_str(), 0700);
  EXPECT_EQ(command({"VOICE", "LAUNCH", "  " + program + " "}), 0);
  std::string ran;
  for (int i = 0; i < 200 && ran.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ran = test::read_file(marker);
  }
  ASSERT_FALSE(ran.empty());
  // Its own session (the session id is its own pid, not ours), and no arguments.
  EXPECT_EQ(ran.substr(ran.find('\n') + 1), "0\n");
  EXPECT_NE(std::atol(ran.c_str()), static_cast<long>(::getsid(0)));
  bool zombie = true;
  for (int i = 0; i < 100 && zombie; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    zombie = has_zombie_child();
  }
  EXPECT_FALSE(zombie);
}

}  // namespace
}  // namespace zrn::voice
