// A dialog of 50 animated elements (40 running cassettes and 10 AUTO meters on the level file)
// on the offscreen platform, while the host does nothing but pump its event loop: the share of
// one core the process uses, with the dialog hidden (the timers' own work) and shown (their
// repaints included). Each iteration runs the loop for two seconds.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_levels.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/view/fx_qt_host.h"
#include "ext-audio-elements/view/fx_qt_timers.h"

namespace {

using namespace zrn::fx;

// Widgets by handle, the handle being the widget's address as an integer. resolve gives null for a
// handle that was not entered here.
std::map<uint64_t, QWidget*> g_live;
void* resolve(uint64_t h) {
  auto it = g_live.find(h);
  return it == g_live.end() ? nullptr : it->second;
}
uint64_t register_view(void* w) {
  const auto h = reinterpret_cast<uintptr_t>(w);
  g_live[h] = static_cast<QWidget*>(w);
  return h;
}

// Ends each item with a NUL and adds five more after the last, so SET, E0, SPEED=1000 becomes
// "SET\0E0\0SPEED=1000\0" and then five NULs. The buffer must stay alive while the reader is in
// use.
void dialog(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& item : items) {
    b += item;
    b += '\0';
  }
  b.append(5, '\0');
  FxArgReader args(b.data());
  FxDialogCommand(args);
}

// Replaces the level file with a 20-byte record: the four letters, the monotonic clock in
// milliseconds as 8 bytes, then 60 and 40 as 4 bytes each. Numbers go low byte first, so 60 is 3C
// 00 00 00.
void write_levels() {
  struct timespec ts {};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t stamp = static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  std::string r = "VLVL";
  for (int i = 0; i < 8; ++i) r += static_cast<char>((static_cast<uint64_t>(stamp) >> (8 * i)) & 255);
  for (int32_t v : {60, 40}) {
    for (int i = 0; i < 4; ++i) r += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 255);
  }
  std::ofstream(FxLevelPath(), std::ios::binary) << r;
}

double cpu_seconds() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  // User and system time of all threads of the process, in seconds.
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The share of one core over two seconds of the event loop.
double loop_share() {
  const double cpu0 = cpu_seconds();
  QElapsedTimer wall;
  wall.start();
  while (wall.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  // Divides by the time really elapsed, since the last wait can run past two seconds; 0.1 s of CPU
  // over 2.0 s gives 0.05. The waits block without using CPU, and the 50 ms writer timer keeps
  // waking them so that the loop can end.
  return (cpu_seconds() - cpu0) / (wall.elapsed() / 1000.0);
}

void BM_FiftyAnimatedElements(benchmark::State& state) {
  static int argc = 1;
  static char name[] = "bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  FxInstallQtTimers();
  FxInstallQtViewHost(resolve, register_view);
  QWidget window;
  window.resize(1200, 500);
  // Entered before SETPARENT, which passes this same address as decimal text for resolve to look
  // up.
  g_live[reinterpret_cast<uintptr_t>(&window)] = &window;
  dialog({"SETPARENT", std::to_string(reinterpret_cast<uintptr_t>(&window)), "1", ""});
  QTimer writer;
  QObject::connect(&writer, &QTimer::timeout, write_levels);
  write_levels();
  writer.start(50);
  // Ten columns of 120 by five rows of 100 fill the 1200 x 500 window: element 23 sits at top 200,
  // left 360.
  for (int i = 0; i < 50; ++i) {
    const std::string n = "E" + std::to_string(i);
    const std::string top = std::to_string((i / 10) * 100), left = std::to_string((i % 10) * 120);
    if (i % 5 == 4) {
      dialog({"ADD", "VUMETER", n, top, left, "120", "100", "0", "", "AUTO"});
    } else {
      dialog({"ADD", "CASSETTE", n, top, left, "120", "100", "50", ""});
      dialog({"SET", n, "SPEED=1000"});
    }
  }
  double hidden = 0, shown = 0;
  for (auto _ : state) {
    window.hide();
    hidden = loop_share();
    window.show();
    shown = loop_share();
  }
  state.counters["core_share_hidden_pct"] = 100 * hidden;
  state.counters["core_share_shown_pct"] = 100 * shown;
  // A tick after the unlink below would create the level file again.
  writer.stop();
  while (!FxElements.empty()) FxRemoveElement(0);
  FxRemoveQtViewHost();
  ::unlink(FxLevelPath().c_str());
}
BENCHMARK(BM_FiftyAnimatedElements)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
