// Ratios against peers, printed at the end of a benchmark program's run. Each pair names two
// benchmarks of the program (ours, then the peer) by name and arguments, without the run options
// ("zrn_engine/cbc_encrypt", not ".../iterations:3/manual_time"); after the
// run the program prints ours' time over the peer's (below 1: ours is faster) and, when both
// report a peak_kib counter, the ratio of their peak memory.
#pragma once

#include <initializer_list>

namespace zrn::bench {

struct RatioPair {
  const char* ours;
  const char* peer;
};

// Runs the benchmarks selected on the command line, then prints the ratios of the pairs whose
// two benchmarks both ran.
int run_with_ratios(int argc, char** argv, std::initializer_list<RatioPair> pairs);

}  // namespace zrn::bench

// In place of BENCHMARK_MAIN().
#define ZRN_BENCH_MAIN_WITH_RATIOS(...)                                          \
  int main(int argc, char** argv) {                                              \
    return zrn::bench::run_with_ratios(argc, argv, {__VA_ARGS__});               \
  }
