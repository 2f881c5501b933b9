/*
 * Generates a small script that counts to kPasses, runs it in-process and derives the cost of one
 * added line by subtracting the time of the bare loop. Runs share the global SCRIPT and ERRNO, so
 * they must follow one another, never overlap.
 */
#include "bench/common/counting_loop.h"

#include <algorithm>
#include <chrono>

#include "commands/registry.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"
#include "engine/run/run_state.h"

namespace zrn::bench {

namespace {

int32_t g_last_error = 0;

// The best of three bare runs, to damp noise from other load; computed once and reused by later
// measurements.
double baseline_seconds() {
  static const double s = [] {
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, run_seconds(loop_with({})));
    return best;
  }();
  return s;
}

}  // namespace

std::string call(const char* name) {
  return std::string("@_") + static_cast<char>(function_code(name)) + "(";
}

std::string command(const char* name) {
  return std::string("_") + static_cast<char>(command_opcode(name));
}

std::vector<std::string> loop_with(const std::string& body) {
  std::vector<std::string> lines = {"%A = 0", ":LOOP", "%A = " + call("SUCC") + "%A)"};
  if (!body.empty()) lines.push_back(body);
  // The count is raised before the test: after pass 1 it compares 1000000 > 1 and loops, after
  // pass 1000000 it compares 1000000 > 1000000 and falls through to the end.
  lines.push_back(command("IF") + " " + call("GREATER") + std::to_string(kPasses) + ",%A)");
  lines.push_back(command("GOTO") + " LOOP");
  lines.push_back(command("END"));
  return lines;
}

double run_seconds(const std::vector<std::string>& lines) {
  SCRIPT.assign(lines.begin(), lines.end());
  const auto t0 = std::chrono::steady_clock::now();
  STARTRUN({});
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Copied before ENDRUN, so the value is the one the script left; the clock has already stopped.
  g_last_error = ERRNO;
  ENDRUN();
  return s;
}

int32_t last_error() { return g_last_error; }

// Times are reported by SetIterationTime, so the benchmark has to be registered with manual time.
// Handlers are registered first because the baseline already runs a script.
void measure(benchmark::State& state, const std::string& body) {
  register_builtin_handlers();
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
  // With a baseline of 0.2 s and a best of 0.5 s this gives 1000000 / 0.3, about 3.3 million calls
  // per second. A best no slower than the baseline gives 0, not a negative or infinite rate.
  state.counters["fn_calls_per_s"] = best > base ? kPasses / (best - base) : 0;
}

void measure_baseline(benchmark::State& state) {
  register_builtin_handlers();
  for (auto _ : state) state.SetIterationTime(run_seconds(loop_with({})));
  state.SetItemsProcessed(state.iterations() * kPasses);
}

}  // namespace zrn::bench
