// Lexicon correction of a 1,000-word recognised text against 10,000 entries, with every fifth
// word split into unsure tokens and no spell checker (every word counts as misspelled); and
// loading those 10,000 entries, which builds the look-up index once for every correction after.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/ext_speech/random_words.h"
#include "ext-speech/lexicon/lexicon.h"

namespace {

std::string word(uint32_t& seed, size_t length) { return zrn::bench::random_word(seed, length); }

std::string ten_thousand_words(uint32_t& seed) {
  std::string lexicon;
  for (int i = 0; i < 10000; ++i) lexicon += word(seed, 5 + i % 8) + "\n";
  return lexicon;
}

void BM_LoadTenThousandWords(benchmark::State& state) {
  uint32_t seed = 7;
  const std::string lexicon = ten_thousand_words(seed);
  for (auto _ : state) {
    auto tables = zrn::voice::PARSELEXICON(lexicon);
    benchmark::DoNotOptimize(tables.LEXKEYS.data());
  }
}
BENCHMARK(BM_LoadTenThousandWords)->Unit(benchmark::kMillisecond);

void BM_CorrectThousandWords(benchmark::State& state) {
  uint32_t seed = 7;
  const zrn::voice::LexiconTables tables = zrn::voice::PARSELEXICON(ten_thousand_words(seed));
  std::string tokens;
  std::vector<float> probs;
  std::vector<uint8_t> starts;
  for (int i = 0; i < 1000; ++i) {
    const std::string w = (i ? " " : "") + word(seed, 3 + i % 9);
    const size_t cut = i % 5 == 0 ? w.size() / 2 + 1 : w.size();
    for (size_t k = 0; k < w.size(); ++k) {
      tokens += w[k];
      probs.push_back(cut < w.size() ? 0.5f : 0.95f);
      starts.push_back(k == (i ? 1u : 0u) || k == cut ? 1 : 0);
    }
  }
  for (auto _ : state) {
    auto r = zrn::voice::CORRECTTEXT(tokens, tokens, probs, starts, tables, "");
    benchmark::DoNotOptimize(r.text.data());
  }
}
BENCHMARK(BM_CorrectThousandWords)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
