// @FADD and @DATETIME in the interpreter's counting loop: 1,000,000 passes with one call each,
// in-process, next to the bare loop (the engine's baseline). fn_calls_per_s is the rate of the
// added line, an assignment of the call's result (loop time minus baseline time); loop_per_s the
// rate of whole passes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"
#include "engine/run/run_state.h"

namespace {

constexpr int kPasses = 1000000;

std::string call(const char* name) {
  return std::string("@_") + static_cast<char>(zrn::function_code(name)) + "(";
}

std::string command(const char* name) {
  return std::string("_") + static_cast<char>(zrn::command_opcode(name));
}

// The engine's counting loop with `body` (a compiled line, or nothing) inside it.
std::vector<std::string> loop_with(const std::string& body) {
  std::vector<std::string> lines = {"%A = 0", ":LOOP", "%A = " + call("SUCC") + "%A)"};
  if (!body.empty()) lines.push_back(body);
  lines.push_back(command("IF") + " " + call("GREATER") + std::to_string(kPasses) + ",%A)");
  lines.push_back(command("GOTO") + " LOOP");
  lines.push_back(command("END"));
  return lines;
}

int32_t g_last_error = 0;  // ERRNO at the end of the last run: a failing body stops early

double run_seconds(const std::vector<std::string>& lines) {
  zrn::SCRIPT.assign(lines.begin(), lines.end());
  const auto t0 = std::chrono::steady_clock::now();
  zrn::STARTRUN({});
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_last_error = zrn::ERRNO;
  zrn::ENDRUN();
  return s;
}

double baseline_seconds() {
  static const double s = [] {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, run_seconds(loop_with({})));
    return best;
  }();
  return s;
}

void measure(benchmark::State& state, const std::string& body) {
  zrn::register_builtin_handlers();
  const double base = baseline_seconds();
  const std::vector<std::string> lines = loop_with(body);
  double best = 1e9;
  for (auto _ : state) {
    const double s = run_seconds(lines);
    if (g_last_error != 0) state.SkipWithError(("error " + std::to_string(g_last_error)).c_str());
    state.SetIterationTime(s);
    best = std::min(best, s);
  }
  state.counters["baseline_ms"] = base * 1e3;
  state.counters["loop_per_s"] = kPasses / best;
  state.counters["fn_calls_per_s"] = best > base ? kPasses / (best - base) : 0;
}

void BM_Baseline(benchmark::State& state) {
  zrn::register_builtin_handlers();
  for (auto _ : state) state.SetIterationTime(run_seconds(loop_with({})));
  state.SetItemsProcessed(state.iterations() * kPasses);
}

void BM_Fadd(benchmark::State& state) { measure(state, "%B = " + call("FADD") + "%A,0.25)"); }

// A different date-time on every pass (the counter as a day number plus a fraction).
void BM_DatetimeFormat(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + "dd/mm/yyyy hh:nn:ss," + call("FADD") + "%A,0.3))");
}

void BM_DatetimeFormatOnly(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + "dd/mm/yyyy hh:nn:ss,%A)");
}

void BM_DatetimeNow(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + ")");
}

void BM_DatetimeReadText(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + ",15-3-24 10:30)");
}

}  // namespace

BENCHMARK(BM_Baseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fadd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeFormat)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeFormatOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeNow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeReadText)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
