// JSON parse + compact write and parse + pretty write of a 21 MB document (150,000 records with
// strings, numbers, booleans and nested arrays), next to python3's json module on the same text
// in the same run (timed inside python, so its start-up does not count).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/common/ratios.h"
#include "commands/json/json_doc.h"
#include "commands/json/json_format.h"

namespace {

namespace fs = std::filesystem;

// Builds one JSON text in memory and on disk, then times two implementations on it. The in-process
// side parses the string, while python reads the file and prints its own elapsed seconds, which
// become the manual iteration time. Both report the input size as bytes processed, so their
// throughput can be compared.
struct Doc {
  std::string text;
  std::string path;
  Doc() {
    text = "{\"records\":[";
    for (int i = 0; i < 150000; ++i) {
      if (i) text += ',';
      text += "{\"id\":" + std::to_string(i) + ",\"name\":\"record n\\u00b0 " + std::to_string(i) +
              " with \\\"quotes\\\" and caf\xc3\xa9\",\"score\":" + std::to_string(i % 997) + "." +
              std::to_string(i % 89) + ",\"ok\":" + (i % 3 ? "true" : "false") +
              ",\"tags\":[\"alpha\",\"beta\",null],\"pos\":{\"x\":" + std::to_string(i * 7) +
              ",\"y\":-" + std::to_string(i % 13) + "}}";
    }
    text += "],\"count\":150000}";
    path = (fs::temp_directory_path() / ("zrnbenchjson" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(path, std::ios::binary) << text;
  }
  ~Doc() { fs::remove(path); }
};

Doc& doc() {
  static Doc d;
  return d;
}

void ours(benchmark::State& state, bool pretty) {
  for (auto _ : state) {
    // The parsed tree is released at the end of each iteration, so freeing it is part of the
    // measured time.
    std::unique_ptr<zrn::JsonValue> v = zrn::json_parse(doc().text);
    if (!v) std::abort();
    std::string out = zrn::json_format(*v, pretty);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc().text.size()));
}

void python(benchmark::State& state, bool pretty) {
  // The file is read before the clock starts. The separators drop python's default spaces for
  // compact output, and ensure_ascii=False leaves non-ASCII letters unescaped.
  const std::string script =
      "import json,sys,time\n"
      "t=open(sys.argv[1],encoding='utf-8').read()\n"
      "s=time.perf_counter()\n"
      "v=json.loads(t)\n"
      "o=json.dumps(v,ensure_ascii=False" + std::string(pretty ? ",indent=2" : ",separators=(',',':')") + ")\n"
      "print(time.perf_counter()-s)\n";
  // The script stands in double quotes for the shell, so it may use only single quotes inside.
  const std::string cmd = "python3 -c \"" + script + "\" " + doc().path;
  for (auto _ : state) {
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) std::abort();
    char buf[64] = {};
    // One byte less than the buffer is read, so the zero fill always leaves a terminator for
    // strtod.
    const size_t n = std::fread(buf, 1, sizeof buf - 1, p);
    ::pclose(p);
    if (n == 0) std::abort();
    state.SetIterationTime(std::strtod(buf, nullptr));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(doc().text.size()));
}

BENCHMARK_CAPTURE(ours, compact, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(python, compact, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK_CAPTURE(ours, pretty, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(python, pretty, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

// Each name is the captured function plus its label, so renaming either above means changing it
// here too.
ZRN_BENCH_MAIN_WITH_RATIOS({"ours/compact", "python/compact"}, {"ours/pretty", "python/pretty"})
