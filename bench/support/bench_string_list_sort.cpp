// Sorting 1,000,000 items with the runtime list's comparison and quicksort, against std::sort with
// a plain byte comparison on the same texts. Items/s of each; their quotient is the ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/common/ratios.h"
#include "support/zrn_string_list.h"

namespace {

constexpr int kItems = 1000000;

// Word-like texts: mostly ASCII letters and digits, some accented letters, blanks and hyphens.
const std::vector<std::string>& texts() {
  static const std::vector<std::string> data = [] {
    const std::vector<std::string> pieces = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m",
                                             "n", "o", "r", "s", "t", "u", "A", "E", "S", "1", "2", "9",
                                             " ", "-", "\xC3\xA9", "\xC3\xA8", "\xC3\x84", "\xC5\x93"};
    std::mt19937_64 rng(42);
    std::vector<std::string> v;
    v.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
      std::string s;
      for (int k = 4 + static_cast<int>(rng() % 12); k > 0; --k) s += pieces[rng() % pieces.size()];
      v.push_back(std::move(s));
    }
    return v;
  }();
  return data;
}

void BM_ListSort(benchmark::State& state) {
  std::unique_ptr<zrn::TZRNStringList> list;
  for (auto _ : state) {
    state.PauseTiming();  // filling and freeing the list are not timed
    list.reset();
    list = std::make_unique<zrn::TZRNStringList>();
    list->begin_update();
    for (const std::string& s : texts()) list->add(s);
    list->end_update();
    state.ResumeTiming();
    list->SORT();
    benchmark::DoNotOptimize(list->get(0));
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

void BM_StdSortBytes(benchmark::State& state) {
  std::vector<std::string> v;
  for (auto _ : state) {
    state.PauseTiming();
    v = texts();
    state.ResumeTiming();
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.front());
  }
  state.SetItemsProcessed(state.iterations() * kItems);
}

}  // namespace

BENCHMARK(BM_ListSort)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StdSortBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
ZRN_BENCH_MAIN_WITH_RATIOS({"BM_ListSort", "BM_StdSortBytes"})
