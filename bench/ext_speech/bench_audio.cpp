// The recording side's own work on a minute of audio: reading a 44.1 kHz stereo WAV file into
// 16 kHz mono (channel mean and resampling) and the energy trim of the final recognition.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ext-speech/audio/wav_reader.h"
#include "ext-speech/recognition/final_recognition.h"
#include "tests/ext_speech/wav_builder.h"

namespace {

void BM_DecodeMinuteOf44kStereo(benchmark::State& state) {
  std::vector<int16_t> frames(44100 * 60 * 2);
  for (size_t i = 0; i < frames.size(); ++i) frames[i] = static_cast<int16_t>((i * 37) % 20000);
  const std::string file = zrn::test::wav16(44100, 2, frames);
  for (auto _ : state) {
    std::vector<float> out;
    std::string error;
    zrn::voice::DECODEWAV(file, "bench.wav", out, error);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_DecodeMinuteOf44kStereo)->Unit(benchmark::kMillisecond);

void BM_TrimMinute(benchmark::State& state) {
  std::vector<float> speech(16000 * 60, 0.0f);
  for (size_t i = 16000 * 20; i < 16000 * 40; ++i) speech[i] = (i % 2 ? 0.3f : -0.3f);
  for (auto _ : state) {
    std::vector<float> s = speech;
    benchmark::DoNotOptimize(zrn::voice::TRIMSILENCE(s));
  }
}
BENCHMARK(BM_TrimMinute)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
