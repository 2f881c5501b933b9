// LIST ADD of 1,000,000 items and LIST SORT of them through a packed application (a real process,
// start-up included), against the same work in tclsh 8.6 (lappend, then lsort), in one run. The
// items are "x1" ... "x1000000", so the text order differs from the insertion order. Process
// benchmarks report wall time per run and the peak resident set (peak_kib); the sort alone is
// the difference of the two runtime figures, and is also timed in-process. Loading 1,000,000 lines
// (random "x" + number texts, as read from a file) into a SORTED list is timed against tclsh's
// read + split + lsort of the same file. The ratios against tclsh are printed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/common/child_run.h"
#include "bench/common/ratios.h"
#include "support/zrn_string_list.h"

extern char** environ;

namespace {

constexpr int kItems = 1000000;

std::string script(bool sort) {
  return std::string(
             "LIST CREATE,1\n"
             "%A = 0\n"
             ":LOOP\n"
             "%A = @SUCC(%A)\n"
             "LIST ADD,1,x%A\n"
             "IF @GREATER(1000000,%A)\n"
             "GOTO LOOP\n"
             "END\n") +
         (sort ? "LIST SORT,1\n" : "") + "WRITELINE CONSOLE,@COUNT(1)\n";
}

std::string tcl(bool sort) {
  return std::string("proc main {} {\n  set l {}\n"
                     "  for {set i 1} {$i <= 1000000} {incr i} {lappend l x$i}\n") +
         (sort ? "  set l [lsort $l]\n" : "") + "  puts [llength $l]\n}\nmain\n";
}

using Outcome = zrn::bench::ChildOutcome;

Outcome run(const std::vector<std::string>& command) { return zrn::bench::run_child(command); }

const std::string& bench_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/zrn-bench-lists-" + std::to_string(getpid());
    mkdir(d.c_str(), 0700);
    return d;
  }();
  return dir;
}

std::string packed_app(bool sort) {
  const std::string name = bench_dir() + (sort ? "/addsort" : "/add");
  std::ofstream(name + ".txt") << script(sort);
  run({ZRN_BENCH_ZRNPACK, name + ".txt", name});
  return name;
}

std::string tcl_file(bool sort) {
  const std::string name = bench_dir() + (sort ? "/addsort.tcl" : "/add.tcl");
  std::ofstream(name) << tcl(sort);
  return name;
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

// The lines file for the sorted loads, made once.
const std::string& lines_file() {
  static const std::string name = [] {
    const std::string n = bench_dir() + "/lines.txt";
    std::mt19937 rng(1);
    std::ofstream out(n);
    for (int i = 0; i < kItems; ++i) out << 'x' << rng() % 1000000000u << '\n';
    return n;
  }();
  return name;
}

void BM_RuntimeSortedLoad(benchmark::State& state) {
  const std::string name = bench_dir() + "/sortedload";
  std::ofstream(name + ".txt") << "LIST CREATE,1,SORTED\nLIST LOADFILE,1," << lines_file()
                               << "\nWRITELINE CONSOLE,@COUNT(1)\n";
  run({ZRN_BENCH_ZRNPACK, name + ".txt", name});
  report(state, {name});
}

void BM_TclReadSplitSort(benchmark::State& state) {
  const std::string name = bench_dir() + "/sortedload.tcl";
  std::ofstream(name) << "proc main {} {\n  set f [open " << lines_file()
                      << "]\n  set l [lsort [split [read $f] \"\\n\"]]\n  close $f\n"
                         "  puts [llength $l]\n}\nmain\n";
  report(state, {"/usr/bin/tclsh8.6", name});
}

void BM_RuntimeAdd(benchmark::State& state) { report(state, {packed_app(false)}); }
void BM_RuntimeAddSort(benchmark::State& state) { report(state, {packed_app(true)}); }
void BM_TclAppend(benchmark::State& state) { report(state, {"/usr/bin/tclsh8.6", tcl_file(false)}); }
void BM_TclAppendSort(benchmark::State& state) {
  report(state, {"/usr/bin/tclsh8.6", tcl_file(true)});
}

// The list's own sort of the same items, without the interpreter.
void BM_SortInProcess(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    zrn::TZRNStringList l;
    for (int i = 1; i <= kItems; ++i) l.add("x" + std::to_string(i));
    state.ResumeTiming();
    l.SORT();
    benchmark::DoNotOptimize(l.count());
  }
}

}  // namespace

BENCHMARK(BM_RuntimeAdd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeAddSort)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclAppend)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclAppendSort)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeSortedLoad)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TclReadSplitSort)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortInProcess)->Iterations(3)->Unit(benchmark::kMillisecond);
ZRN_BENCH_MAIN_WITH_RATIOS({"BM_RuntimeAdd", "BM_TclAppend"},
                           {"BM_RuntimeAddSort",
                            "BM_TclAppendSort"},
                           {"BM_RuntimeSortedLoad",
                            "BM_TclReadSplitSort"})
