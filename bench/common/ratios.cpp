#include "bench/common/ratios.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zrn::bench {

namespace {

struct Figures {
  double seconds = 0;  // real time per iteration
  double peak_kib = 0;
};

// A benchmark's name without the run options Google Benchmark appends ("/iterations:3",
// "/manual_time", "/real_time"), as the pairs name them.
std::string plain_name(const std::string& name) {
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    const bool option = part.rfind("iterations:", 0) == 0 || part.rfind("min_time:", 0) == 0 ||
                        part == "manual_time" || part == "real_time";
    if (!option) {
      if (!out.empty()) out += '/';
      out += part;
    }
    start = end + 1;
  }
  return out;
}

// The console output as usual, and each run's figures kept by name.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  // Colours only on a terminal, as the library's own reporter does.
  RecordingReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.error_occurred || r.iterations == 0) continue;
      Figures f;
      f.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
      auto peak = r.counters.find("peak_kib");
      if (peak != r.counters.end()) f.peak_kib = peak->second.value;
      figures[plain_name(r.benchmark_name())] = f;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, Figures> figures;
};

}  // namespace

int run_with_ratios(int argc, char** argv, std::initializer_list<RatioPair> pairs) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  for (const RatioPair& p : pairs) {
    auto a = reporter.figures.find(p.ours), b = reporter.figures.find(p.peer);
    if (a == reporter.figures.end() || b == reporter.figures.end() || b->second.seconds <= 0)
      continue;
    std::printf("ratio %s / %s: time %.2f", p.ours, p.peer, a->second.seconds / b->second.seconds);
    if (a->second.peak_kib > 0 && b->second.peak_kib > 0)
      std::printf(", peak memory %.2f", a->second.peak_kib / b->second.peak_kib);
    std::printf("\n");
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace zrn::bench
