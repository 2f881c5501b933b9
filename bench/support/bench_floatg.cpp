// ZRNFLOATG on 1,000,000 doubles against snprintf "%.15g" on the same values.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ratios.h"
#include "support/numbers.h"

namespace {

// Formats the same doubles with both functions and sums the text lengths, so that the results are
// used. The values come from a fixed seed and are built once, before either timed loop.
constexpr int kValues = 1000000;

// Half script-like values (short decimals, moderate magnitudes), half arbitrary bit patterns.
const std::vector<double>& values() {
  static const std::vector<double> data = [] {
    std::mt19937_64 rng(9);
    std::vector<double> v;
    v.reserve(kValues);
    for (int i = 0; i < kValues; ++i) {
      uint64_t r = rng();
      double x;
      if (i % 2 == 0) {
        // The cast to signed comes before the subtraction, which would otherwise wrap below zero.
        // For r = 1234567 this gives 234567 / 10^5 = 2.34567.
        x = static_cast<double>(static_cast<int64_t>(r % 2000000) - 1000000) / std::pow(10.0, static_cast<double>(r % 7));
      } else {
        std::memcpy(&x, &r, sizeof x);
        // Random bits can form an infinity or a NaN; these are replaced so that only finite
        // numbers are formatted.
        if (!std::isfinite(x)) x = 1.5;
      }
      v.push_back(x);
    }
    return v;
  }();
  return data;
}

void BM_ZrnFloatG(benchmark::State& state) {
  const auto& v = values();
  for (auto _ : state) {
    std::size_t total = 0;
    for (double x : v) total += zrn::ZRNFLOATG(x).size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_Snprintf15g(benchmark::State& state) {
  const auto& v = values();
  // The longest result, such as -1.23456789012345e-308, takes 22 characters, so nothing is cut
  // off.
  char buf[64];
  for (auto _ : state) {
    std::size_t total = 0;
    for (double x : v) total += static_cast<std::size_t>(std::snprintf(buf, sizeof buf, "%.15g", x));
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}

}  // namespace

BENCHMARK(BM_ZrnFloatG)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Snprintf15g)->Unit(benchmark::kMillisecond)->Iterations(3);
ZRN_BENCH_MAIN_WITH_RATIOS({"BM_ZrnFloatG", "BM_Snprintf15g"})
