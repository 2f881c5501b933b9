// One live pass of 300 words merged into the stable text: two earlier passes in the history,
// 200 stable words, and a lexicon of 10,000 words and 100 replacement phrases to hold the stable
// words back against.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "bench/ext_speech/random_words.h"
#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/recognition/live_pass.h"
#include "ext-speech/recording.h"
#include "ext-speech/text/word_align.h"
#include "ext-speech/voice_state.h"

namespace {

using namespace zrn::voice;

// Times MERGEPASS from a fixed starting point. One seed supplies the lexicon first and the words
// of the pass after it, so the order of the draws decides which words come out. Each iteration
// rebuilds the shared VoiceState while the clock is paused, then merges, and the final count of
// stable words shows whether the work was done.
std::string word(uint32_t& seed, size_t length) { return zrn::bench::random_word(seed, length); }

std::string first_words(const std::vector<std::string>& words, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += (i ? " " : "") + words[i];
  return out;
}

void BM_MergePass300Words(benchmark::State& state) {
  uint32_t seed = 11;
  std::string lexicon;
  for (int i = 0; i < 10000; ++i) lexicon += word(seed, 5 + i % 8) + "\n";
  for (int i = 0; i < 100; ++i) lexicon += word(seed, 4) + " " + word(seed, 5) + " " + word(seed, 3) + " = x\n";
  LOADLEXICON(lexicon);
  std::vector<std::string> words;
  for (int i = 0; i < 300; ++i) words.push_back(word(seed, 2 + i % 8));
  const std::string pass = first_words(words, 300);
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VoiceState& s = VS();
  s.LIVEINTERVAL = 300;
  const TLivePass request;
  for (auto _ : state) {
    state.PauseTiming();
    // The merge moves this state on, so without the rebuild later iterations would start with the
    // words already stable.
    RESETLIVESTATE(0);
    s.AGREEPASSES = 3;
    s.STABLEWORDS.assign(words.begin(), words.begin() + 200);
    s.PASSHISTORY = {SPLITWORDS(first_words(words, 290)), SPLITWORDS(first_words(words, 295))};
    state.ResumeTiming();
    MERGEPASS(request, pass);
    benchmark::DoNotOptimize(s.STABLETEXT.data());
  }
  // The three passes share their first 290 words, the length of the shortest one; the expected
  // count is one below that, so 89 words join the 200 already stable.
  if (s.STABLEWORDS.size() != 289) state.SkipWithError("the passes did not agree as expected");
}
BENCHMARK(BM_MergePass300Words)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
