// Dialogs as packed applications (real processes, start-up included), offscreen, each timed in
// the same run against the floor: a minimal Qt Widgets program of our own doing the same work
// (qt_floor.cpp). Runs of ours and of the floor alternate, so both see the same machine state.
//
//   CreateAddShowClose  DIALOG CREATE, 200 DIALOG ADD of buttons, DIALOG SHOW, DIALOG CLOSE, EXIT
//   FirstShownDialog    start-up to the first paint of a shown dialog with 200 buttons
//   ShowEmptyDialog     the same without buttons: what start-up and DIALOG SHOW cost alone
//   SetAndReadEdit      10,000 DIALOG SET / @DLGTEXT pairs on a shown EDIT; also reported net
//                       of a run without the pairs (per_pair_us), the floor likewise, and against
//                       a floor that lets its event loop run where the interpreter does (before
//                       each DIALOG line and each @DLGTEXT): pumped_floor_ms, pumped_ratio
//   ElementWindowLookup 1,000 @WINPOS(~B199,W) on a dialog with 200 buttons, net of the same
//                       loop without the call (per_call_us); no floor
//
// Reported: the time of ours per run, floor_ms, ratio (ours / floor, the goal being 2 at most)
// and the peak resident set of ours (peak_kib).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/child_run.h"

namespace {

constexpr int kButtons = 200;
constexpr int kPairs = 10000;

using zrn::bench::ChildOutcome;

const std::string& bench_dir() {
  static const std::string dir = [] {
    // Children inherit the environment: the offscreen platform, and a runtime folder of their own.
    const std::string d = "/tmp/zrn-bench-dialogs-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
    return d;
  }();
  return dir;
}

// The buttons in rows of ten, as the floor places them.
std::string button_lines() {
  std::string s;
  for (int i = 0; i < kButtons; ++i)
    s += "DIALOG ADD,BUTTON,B" + std::to_string(i) + "," + std::to_string(10 + 30 * (i / 10)) + "," +
         std::to_string(10 + 70 * (i % 10)) + ",64,24,Button " + std::to_string(i) + "\n";
  return s;
}

std::string grid_dialog(const char* styles) {
  return "DIALOG CREATE,Bench,-1,0,710," + std::to_string(10 + 30 * ((kButtons + 9) / 10)) + styles +
         "\n" + button_lines();
}

// A counting loop of `passes` with `body` inside, after the 200-button dialog.
std::string grid_loop(int passes, const std::string& body) {
  return grid_dialog("") + "%A = 0\n:LOOP\n%A = @SUCC(%A)\n" + body + "IF @GREATER(" +
         std::to_string(passes) + ",%A)\nGOTO LOOP\nEND\nEXIT\n";
}

std::string edit_script(int pairs) {
  return "DIALOG CREATE,Bench,-1,0,300,100\n"
         "DIALOG ADD,EDIT,E1,10,10,200,20,start\n"
         "DIALOG SHOW\n"
         "%A = 0\n"
         ":LOOP\n"
         "IF @GREATER(" + std::to_string(pairs + 1) + ",@SUCC(%A))\n"
         "%A = @SUCC(%A)\n"
         "DIALOG SET,E1,value %A\n"
         "%T = @DLGTEXT(E1)\n"
         "GOTO LOOP\n"
         "END\n"
         "WRITELINE CONSOLE,%T\n"
         "EXIT\n";
}

// Packs a script once per name.
std::string packed(const std::string& name, const std::string& source) {
  const std::string app = bench_dir() + "/" + name;
  if (access(app.c_str(), X_OK) == 0) return app;
  const std::string src = app + ".txt";
  std::ofstream(src) << source;
  zrn::bench::run_child({ZRN_BENCH_ZRNPACK, src, app}, false);
  return app;
}

std::string floor_program() { return ZRN_BENCH_QT_FLOOR; }

// Runs ours and the floor in turn each iteration; ours is the iteration's time.
struct Pair {
  double ours = 0, floor = 0;
  long peak = 0;
};

Pair alternate(benchmark::State& state, const std::vector<std::string>& ours,
               const std::vector<std::string>& floor) {
  Pair sum;
  for (auto _ : state) {
    const ChildOutcome o = zrn::bench::run_child(ours);
    const ChildOutcome f = zrn::bench::run_child(floor, false);
    if (o.status != 0 || f.status != 0) {
      state.SkipWithError(o.status != 0 ? "ours failed" : "floor failed");
      break;
    }
    state.SetIterationTime(o.seconds);
    sum.ours += o.seconds;
    sum.floor += f.seconds;
    sum.peak = std::max(sum.peak, o.peak_kib);
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  sum.ours /= n;
  sum.floor /= n;
  return sum;
}

void report(benchmark::State& state, const Pair& p) {
  state.counters["floor_ms"] = p.floor * 1e3;
  state.counters["ratio"] = p.floor > 0 ? p.ours / p.floor : 0;
  state.counters["peak_kib"] = static_cast<double>(p.peak);
}

void BM_CreateAddShowClose(benchmark::State& state) {
  const std::string app = packed("grid_close", grid_dialog("") + "DIALOG SHOW\nDIALOG CLOSE\nEXIT\n");
  report(state, alternate(state, {app}, {floor_program(), "buttons", std::to_string(kButtons)}));
}

// The PAINT style queues an event when the dialog paints; SHOW empties the queue before, so the
// WAIT ends at the first paint (a dialog that never painted would show as a run of 5 s).
constexpr const char* kUntilPainted = "DIALOG SHOW\nWAIT EVENT,5\nEXIT\n";

void BM_FirstShownDialog(benchmark::State& state) {
  const std::string app = packed("grid_paint", grid_dialog(",PAINT") + kUntilPainted);
  report(state, alternate(state, {app}, {floor_program(), "buttons", std::to_string(kButtons)}));
}

void BM_ShowEmptyDialog(benchmark::State& state) {
  const std::string app = packed("empty_paint", std::string("DIALOG CREATE,Bench,-1,0,710,70,PAINT\n") + kUntilPainted);
  report(state, alternate(state, {app}, {floor_program(), "buttons", "0"}));
}

double best_of_three(const std::vector<std::string>& command) {
  double best = 1e9;
  for (int i = 0; i < 3; ++i) best = std::min(best, zrn::bench::run_child(command, false).seconds);
  return best;
}

void BM_SetAndReadEdit(benchmark::State& state) {
  const std::string app = packed("edit_pairs", edit_script(kPairs));
  const std::string base = packed("edit_none", edit_script(0));
  const std::vector<std::string> floor = {floor_program(), "edit", std::to_string(kPairs)};
  const std::vector<std::string> floor_base = {floor_program(), "edit", "0"};
  const Pair p = alternate(state, {app}, floor);
  report(state, p);
  // The pairs alone: each program again without them.
  const double ours_net = std::max(0.0, p.ours - best_of_three({base}));
  const double floor_net = std::max(0.0, p.floor - best_of_three(floor_base));
  state.counters["per_pair_us"] = ours_net / kPairs * 1e6;
  state.counters["floor_per_pair_us"] = floor_net / kPairs * 1e6;
  state.counters["pair_ratio"] = floor_net > 0 ? ours_net / floor_net : 0;
  const double pumped = best_of_three({floor_program(), "edit-pumped", std::to_string(kPairs)});
  state.counters["pumped_floor_ms"] = pumped * 1e3;
  state.counters["pumped_ratio"] = pumped > 0 ? p.ours / pumped : 0;
}

// The window lookup resolves an element's handle through the dialogs' window tree.
void BM_ElementWindowLookup(benchmark::State& state) {
  constexpr int kCalls = 1000;
  const std::string app = packed("lookup_calls", grid_loop(kCalls, "%W = @WINPOS(~B199,W)\n"));
  const std::string base = packed("lookup_none", grid_loop(kCalls, ""));
  double sum = 0;
  for (auto _ : state) {
    const ChildOutcome o = zrn::bench::run_child({app}, false);
    if (o.status != 0) {
      state.SkipWithError("ours failed");
      break;
    }
    state.SetIterationTime(o.seconds);
    sum += o.seconds;
  }
  const double mean = sum / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
  state.counters["per_call_us"] = std::max(0.0, mean - best_of_three({base})) / kCalls * 1e6;
}

}  // namespace

BENCHMARK(BM_CreateAddShowClose)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstShownDialog)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowEmptyDialog)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetAndReadEdit)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ElementWindowLookup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
