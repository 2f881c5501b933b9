// The interpreter's counting loop as a benchmark harness: 1,000,000 passes with one compiled
// line inside, run in-process and timed against the bare loop (the engine's baseline).
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace zrn::bench {

constexpr int kPasses = 1000000;

// "@_" + the function's code byte + "(", ready for its arguments.
std::string call(const char* name);
// "_" + the command's opcode character.
std::string command(const char* name);
// The counting loop with `body` (a compiled line, or nothing) inside it.
std::vector<std::string> loop_with(const std::string& body);
// Seconds one run of the lines takes; the run's ERRNO is kept for last_error().
double run_seconds(const std::vector<std::string>& lines);
int32_t last_error();

// Times the loop with `body` and reports baseline_ms, loop_per_s (whole passes) and
// fn_calls_per_s (the added line alone: loop time minus baseline time). A body that ends in an
// error stops the loop early, so the figure is skipped with the error number instead.
void measure(benchmark::State& state, const std::string& body);
// The bare loop.
void measure_baseline(benchmark::State& state);

}  // namespace zrn::bench
