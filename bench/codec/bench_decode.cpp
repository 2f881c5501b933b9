// Decoding speed of a compiled script of the largest accepted packed size (999000 bytes), in
// packed bytes per second.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "engine/codec/compiled_script.h"
#include "engine/codec/decode5.h"
#include "engine/codec/encode5.h"

namespace {

// Script-like lines (commands, assignments, quoted texts) until the stream nearly fills the
// largest packed size.
const std::string& max_size_script() {
  // Built once, on the first call, and shared by both benchmarks; they fetch it before their timed
  // loops, so building it is not measured. The fixed seed gives the same word choices on each run.
  static const std::string blob = [] {
    std::mt19937 rng(42);
    const char* words[] = {"_H ", "%A = ", "@_q(", "\"Hello, world\"", "LIST ADD 1,", "%B", ")",
                           "IF %A > 10", "counter", "_: ", "value"};
    std::vector<std::string> lines;
    // This writer only measures how large the stream has grown; the blob itself is packed from the
    // collected lines below. The header line is put in first so that its size counts too.
    zrn::codec::T4BitWriter w;
    w.put_line(std::string(zrn::codec::kDefaultHeader));
    while (w.stream_size() < zrn::codec::kMaxPackedSize - 1000) {
      std::string line;
      // 2 to 7 words; the longest word has 14 characters, so a line has at most 98.
      int n = 2 + static_cast<int>(rng() % 6);
      for (int i = 0; i < n; ++i) line += words[rng() % (sizeof words / sizeof *words)];
      w.put_line(line);
      lines.push_back(line);
    }
    zrn::codec::PackOptions o;
    // BM_Decode5MaxSizeScript reads kMaxPackedSize bytes from the blob, so the packed part must
    // really be that long.
    o.exact_packed_size = zrn::codec::kMaxPackedSize;
    return zrn::codec::pack_compiled_script(lines, o);
  }();
  return blob;
}

void BM_UnpackMaxSizeScript(benchmark::State& state) {
  const std::string& blob = max_size_script();
  std::vector<std::string> lines;
  for (auto _ : state) {
    auto r = zrn::codec::unpack_compiled_script(blob, lines);
    if (r != zrn::codec::ScriptCheck::kOk) state.SkipWithError("script did not unpack");
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * zrn::codec::kMaxPackedSize);
  state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_UnpackMaxSizeScript)->Unit(benchmark::kMillisecond);

// Times the decoder alone, while BM_UnpackMaxSizeScript times the whole unpacking into lines. Both
// rates count packed bytes, not decoded text, so they can be compared.
void BM_Decode5MaxSizeScript(benchmark::State& state) {
  const std::string& blob = max_size_script();
  const auto* packed = reinterpret_cast<const uint8_t*>(blob.data() + 4);
  std::string text;
  for (auto _ : state) {
    zrn::codec::DECODE_5(packed, zrn::codec::kMaxPackedSize, zrn::codec::kMaxPackedSize * 3 / 2, text);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * zrn::codec::kMaxPackedSize);
  state.counters["text_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_Decode5MaxSizeScript)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
