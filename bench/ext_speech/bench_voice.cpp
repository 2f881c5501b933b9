// With the generated tiny model and the engine built into bin/:
// - LoadToReady: VOICE LOAD until VOICEREADY (model load and warm-up; the library stays loaded
//   after the first run, as in a real session);
// - Recognition5s: one recognition of 5 s of synthetic speech through the extension's binding;
// - Recognition5sEngineExample: the engine's own example program on the same model and audio
//   with the same settings (greedy, no fallback, no timestamps, same thread count), timed from
//   its own report (total minus load), so process start and model load are left out.
// The real-time factor counter is processing time divided by the audio's 5 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/os/os_system.h"
#include "ext-speech/voice_entry.h"
#include "tests/ext_speech/speech_fixtures.h"
#include "tests/scripts/harness/script_harness.h"

namespace {

using namespace zrn::voice;

constexpr double kAudioSeconds = 5.0;

struct Fixture {
  zrn::test::TempDir dir;
  std::string model = dir.path() + "/ggml-tiny-bench.bin";
  std::string wav = dir.path() + "/speech16k.wav";
  std::vector<float> samples;
  bool ok = false;

  Fixture() {
    std::string error;
    if (!zrn::test::write_tiny_model(ZRN_BENCH_VOCAB, model, error)) return;
    samples = zrn::test::synthetic_speech("The quick brown fox jumps over the lazy dog.",
                                          dir.path() + "/speech.wav", kAudioSeconds);
    if (samples.empty()) return;
    // Both sides recognise the same 16-bit samples: the example program reads them from the file.
    for (float& v : samples) {
      const float c = v > 1 ? 1 : (v < -1 ? -1 : v);
      v = static_cast<int16_t>(c * 32767) / 32768.0f;
    }
    write_wav16k();
    ok = true;
  }

  void write_wav16k() const {
    std::ofstream out(wav, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(16000);
    u32(32000);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (float f : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(f * 32768.0f)));
  }
};

Fixture& fixture() {
  static Fixture f;  // its folder goes when the program ends
  return f;
}

std::mutex g_mutex;
std::condition_variable g_ready;
bool g_seen = false;

void on_event(const char* name) {
  if (std::string(name) != "VOICEREADY") return;
  std::lock_guard<std::mutex> lock(g_mutex);
  g_seen = true;
  g_ready.notify_all();
}

std::string command_block(std::vector<std::string> items) {
  while (items.size() < 9) items.push_back("");
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b + '\0';
}

void BM_LoadToReady(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no model or no espeak-ng");
  voice_init(on_event, nullptr, nullptr);
  const std::string load = command_block({"VOICE", "LOAD", f.model, ZRN_BENCH_BIN_DIR});
  for (auto _ : state) {
    {
      std::lock_guard<std::mutex> lock(g_mutex);
      g_seen = false;
    }
    if (voice_command(load.data()) != 0) return state.SkipWithError("LOAD refused");
    std::unique_lock<std::mutex> lock(g_mutex);
    g_ready.wait(lock, [] { return g_seen; });
  }
  const std::string status_block = std::string("VOICE\0STATUS\0\0", 14);
  if (std::string(voice_function(status_block.data())) != "READY") {
    state.SkipWithError("the model did not load");
  }
}
BENCHMARK(BM_LoadToReady)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

whisper_full_params recognition_params() {
  whisper_full_params p {};
  FULLDEFAULTS(WHISPER_SAMPLING_GREEDY, p);
  p.n_threads = ENGINETHREADS();
  p.language = "en";
  p.no_timestamps = true;
  p.print_progress = false;
  p.temperature_inc = 0.0f;
  return p;
}

void BM_Recognition5s(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no model or no espeak-ng");
  EngineState& e = ENGINE();
  if (e.ENGINEHANDLE == nullptr) {
    e.ENGINEHANDLE = LIBLOAD(std::string(ZRN_BENCH_BIN_DIR) + "/libwhisper.so");
    if (e.ENGINEHANDLE == nullptr || !BINDENGINE(e.ENGINEHANDLE)) {
      return state.SkipWithError("engine not loadable");
    }
  }
  whisper_context_params cp {};
  CONTEXTDEFAULTS(cp);
  cp.use_gpu = false;
  whisper_context* ctx = e.ENGINEFN.init_from_file_with_params(f.model.c_str(), cp);
  if (ctx == nullptr) return state.SkipWithError("model not loadable");
  const whisper_full_params p = recognition_params();
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    e.ENGINEFN.full(ctx, p, f.samples.data(), static_cast<int>(f.samples.size()));
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - start;
    seconds += d.count();
    state.SetIterationTime(d.count());
  }
  state.counters["rtf"] = seconds / state.iterations() / kAudioSeconds;
  e.ENGINEFN.free(ctx);
}
BENCHMARK(BM_Recognition5s)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

// "<label> = <number> ms" from the example program's timing report.
double report_ms(const std::string& text, const std::string& label) {
  const size_t at = text.find(label);
  if (at == std::string::npos) return -1;
  const size_t eq = text.find('=', at);
  return std::strtod(text.c_str() + eq + 1, nullptr);
}

void BM_Recognition5sEngineExample(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) return state.SkipWithError("no model or no espeak-ng");
  const std::string cli = std::string(ZRN_BENCH_BIN_DIR) + "/whisper-cli";
  const std::vector<std::string> argv = {cli, "-m", f.model, "-f", f.wav, "-t",
                                         std::to_string(ENGINETHREADS()), "-l", "en", "-nt",
                                         "-nf", "-bs", "1", "-bo", "1"};
  double seconds = 0;
  for (auto _ : state) {
    const zrn::test::ProcessResult r = zrn::test::run_process(
        argv, {{"PATH", "/usr/bin:/bin"}}, "/", "", std::chrono::milliseconds(120000));
    const std::string text = r.out + r.err;
    const double total = report_ms(text, "total time");
    const double load = report_ms(text, "load time");
    if (r.exit_code != 0 || total < 0 || load < 0) {
      return state.SkipWithError("the example program failed");
    }
    const double s = (total - load) / 1000.0;
    seconds += s;
    state.SetIterationTime(s);
  }
  state.counters["rtf"] = seconds / state.iterations() / kAudioSeconds;
}
BENCHMARK(BM_Recognition5sEngineExample)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
