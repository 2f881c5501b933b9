// The interpreter's counting loop against its peers, in one run: 1,000,000 iterations of an
// assignment with @SUCC, an IF with @GREATER and a GOTO as a packed application (a real process,
// start-up included), the same loop in tclsh 8.6 and in bash, and the loop in-process without
// start-up. Process benchmarks report wall time per run and the peak resident set (peak_kib).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "commands/registry.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"

extern char** environ;

namespace {

constexpr const char* kScript =
    "%A = 0\n"
    ":LOOP\n"
    "%A = @SUCC(%A)\n"
    "IF @GREATER(1000000,%A)\n"
    "GOTO LOOP\n"
    "END\n"
    "WRITELINE CONSOLE,%A\n";

struct Outcome {
  double seconds = 0;
  long peak_kib = 0;
  int status = -1;
};

// Runs argv with standard output thrown away; wall time and peak memory of the child. The peak
// is measured by /usr/bin/time: Linux keeps the resident high-water mark across exec, so the
// child of this (large) process would report ours.
Outcome run(const std::vector<std::string>& command) {
  const std::string mem_file = "/tmp/zrn-bench-mem-" + std::to_string(getpid());
  std::vector<std::string> args = {"/usr/bin/time", "-f", "%M", "-o", mem_file};
  args.insert(args.end(), command.begin(), command.end());
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  Outcome o;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) return o;
  int status = 0;
  waitpid(pid, &status, 0);
  o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::ifstream(mem_file) >> o.peak_kib;
  o.status = status;
  posix_spawn_file_actions_destroy(&fa);
  return o;
}

const std::string& bench_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/zrn-bench-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

std::string packed_app() {
  static std::string app;
  if (!app.empty()) return app;
  const std::string& dir = bench_dir();
  const std::string src = dir + "/loop.txt";
  std::ofstream(src) << kScript;
  app = dir + "/loop";
  run({ZRN_BENCH_ZRNPACK, src, app});
  return app;
}

void report(benchmark::State& state, const std::vector<std::string>& argv) {
  long peak = 0;
  for (auto _ : state) {
    const Outcome o = run(argv);
    if (o.status != 0) state.SkipWithError(("failed: " + argv[0]).c_str());
    state.SetIterationTime(o.seconds);
    if (o.peak_kib > peak) peak = o.peak_kib;
  }
  state.counters["peak_kib"] = static_cast<double>(peak);
}

void BM_Runtime(benchmark::State& state) { report(state, {packed_app()}); }

// tclsh runs the loop as a script file and, compiled more eagerly, read from standard input.
void BM_Tclsh(benchmark::State& state) {
  const std::string tcl = bench_dir() + "/loop.tcl";
  std::ofstream(tcl) << "set i 0\nwhile {$i < 1000000} {incr i}\n";
  report(state, {"/usr/bin/tclsh8.6", tcl});
}

void BM_TclshStdin(benchmark::State& state) {
  const std::string tcl = bench_dir() + "/loop.tcl";
  std::ofstream(tcl) << "set i 0\nwhile {$i < 1000000} {incr i}\n";
  report(state, {"/bin/sh", "-c", "exec /usr/bin/tclsh8.6 < " + tcl});
}

void BM_Bash(benchmark::State& state) {
  report(state, {"/bin/bash", "-c", "i=0; while [ $i -lt 1000000 ]; do i=$((i+1)); done"});
}

// The interpreter alone: the same script decoded into lines and run in this process.
void BM_InProcess(benchmark::State& state) {
  zrn::register_builtin_handlers();
  const std::string compiled_lines[] = {
      "%A = 0", ":LOOP", std::string("%A = @_") + static_cast<char>(zrn::function_code("SUCC")) + "(%A)",
      std::string("_") + static_cast<char>(zrn::command_opcode("IF")) + " @_" +
          static_cast<char>(zrn::function_code("GREATER")) + "(1000000,%A)",
      std::string("_") + static_cast<char>(zrn::command_opcode("GOTO")) + " LOOP",
      std::string("_") + static_cast<char>(zrn::command_opcode("END"))};
  for (auto _ : state) {
    zrn::SCRIPT.assign(std::begin(compiled_lines), std::end(compiled_lines));
    zrn::STARTRUN({});
    zrn::ENDRUN();
  }
  state.SetItemsProcessed(state.iterations() * 1000000);
}

}  // namespace

BENCHMARK(BM_Runtime)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tclsh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclshStdin)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bash)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcess)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
