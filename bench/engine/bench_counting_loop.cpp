// The interpreter's counting loop against its peers, in one run: 1,000,000 iterations of an
// assignment with @SUCC, an IF with @GREATER and a GOTO as a packed application (a real process,
// start-up included), the same loop in tclsh 8.6 (inside a proc, where Tcl compiles it, as Tcl
// users write loops; also at the top level of a script file and fed on standard input) and in
// bash, and the loop in-process without start-up. Start-up alone: a script that only exits
// against tclsh exiting at once. Process benchmarks report wall time per run and the peak
// resident set (peak_kib); the ratios against tclsh are printed at the end, and the alternating
// benchmark gives the ratio of the best runs of the two loops timed in turn (time_ratio).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/child_run.h"
#include "bench/common/ratios.h"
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

using Outcome = zrn::bench::ChildOutcome;

Outcome run(const std::vector<std::string>& command) { return zrn::bench::run_child(command); }

const std::string& bench_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/zrn-bench-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

std::string pack(const std::string& name, const char* script) {
  const std::string src = bench_dir() + "/" + name + ".txt";
  std::ofstream(src) << script;
  const std::string app = bench_dir() + "/" + name;
  run({ZRN_BENCH_ZRNPACK, src, app});
  return app;
}

std::string packed_app() {
  static const std::string app = pack("loop", kScript);
  return app;
}

std::string tcl_file(const std::string& name, const char* script) {
  const std::string tcl = bench_dir() + "/" + name;
  std::ofstream(tcl) << script;
  return tcl;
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


const std::vector<std::string>& tclsh_proc_command() {
  static const std::vector<std::string> command = {
      "/usr/bin/tclsh8.6",
      tcl_file("proc.tcl", "proc main {} {\n  set i 0\n  while {$i < 1000000} {incr i}\n}\nmain\n")};
  return command;
}

// The two processes in turn, run for run: on a shared machine benchmarks run one after the other
// can meet different loads. The ratio of the two bests.
void BM_AlternatingLoop(benchmark::State& state) {
  double best_ours = 0, best_peer = 0;
  for (auto _ : state) {
    const Outcome ours = run({packed_app()});
    const Outcome peer = run(tclsh_proc_command());
    if (ours.status != 0 || peer.status != 0) state.SkipWithError("a loop failed");
    best_ours = best_ours > 0 ? std::min(best_ours, ours.seconds) : ours.seconds;
    best_peer = best_peer > 0 ? std::min(best_peer, peer.seconds) : peer.seconds;
    state.SetIterationTime(ours.seconds + peer.seconds);
  }
  state.counters["ours_ms"] = best_ours * 1e3;
  state.counters["tclsh_proc_ms"] = best_peer * 1e3;
  state.counters["time_ratio"] = best_peer > 0 ? best_ours / best_peer : 0;
}

void BM_TclshProc(benchmark::State& state) { report(state, tclsh_proc_command()); }

void BM_StartupRuntime(benchmark::State& state) {
  static const std::string app = pack("exit", "EXIT\n");
  report(state, {app});
}

void BM_StartupTclsh(benchmark::State& state) {
  report(state, {"/usr/bin/tclsh8.6", tcl_file("exit.tcl", "exit\n")});
}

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

BENCHMARK(BM_Runtime)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclshProc)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tclsh)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclshStdin)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bash)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InProcess)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AlternatingLoop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupRuntime)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupTclsh)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
ZRN_BENCH_MAIN_WITH_RATIOS({"BM_Runtime", "BM_TclshProc"},
                           {"BM_Runtime", "BM_Tclsh"},
                           {"BM_StartupRuntime",
                            "BM_StartupTclsh"})
