// FILE COPY through a packed application (a real process, start-up included) against cp on the
// same data in the same run: one large file, and 10,000 small files copied by a wildcard. The
// large file is 256 MiB by default, not 1 GiB, so that the whole run stays within a minute;
// ZRN_BENCH_FILES_MIB sets another size. Counters: MB_per_s or files_per_s of each side, and
// on the cp rows ratio = runtime time / cp time (below 1 means the runtime is faster).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/child_run.h"

extern char** environ;

namespace {

constexpr int kSmallFiles = 10000;

int64_t large_bytes() {
  const char* env = std::getenv("ZRN_BENCH_FILES_MIB");
  const long mib = env ? std::atol(env) : 256;
  return static_cast<int64_t>(mib > 0 ? mib : 256) << 20;
}

const std::string& bench_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/zrn-bench-files-" + std::to_string(getpid());
    std::filesystem::create_directories(d + "/small");
    std::filesystem::create_directories(d + "/out_runtime");
    std::filesystem::create_directories(d + "/out_cp");
    // The large file: incompressible-looking bytes, written once.
    std::ofstream big(d + "/big.bin", std::ios::binary);
    std::vector<char> block(1 << 20);
    uint64_t x = 88172645463325252ull;
    for (int64_t done = 0; done < large_bytes(); done += static_cast<int64_t>(block.size())) {
      for (char& c : block) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        c = static_cast<char>(x);
      }
      big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    for (int i = 0; i < kSmallFiles; ++i) {
      std::ofstream(d + "/small/f" + std::to_string(i) + ".txt") << "small file " << i << "\n";
    }
    return d;
  }();
  return dir;
}

// Seconds the program took, or -1 when it failed.
double run(const std::vector<std::string>& args) {
  const zrn::bench::ChildOutcome o = zrn::bench::run_child(args, false);
  return o.status == 0 ? o.seconds : -1;
}

std::string packed_app(const std::string& name, const std::string& source) {
  const std::string path = bench_dir() + "/" + name;
  std::ofstream(path + ".txt") << source;
  run({ZRN_BENCH_ZRNPACK, path + ".txt", path});
  return path;
}

// Mean seconds of the runtime rows, for the ratio on the cp rows that run after them.
double g_runtime_large = 0;
double g_runtime_small = 0;

double measure(benchmark::State& state, const std::vector<std::string>& argv) {
  double total = 0;
  int runs = 0;
  for (auto _ : state) {
    const double s = run(argv);
    if (s < 0) {
      state.SkipWithError(("failed: " + argv[0]).c_str());
      break;
    }
    state.SetIterationTime(s);
    total += s;
    ++runs;
  }
  return runs ? total / runs : 0;
}

void BM_RuntimeLargeFile(benchmark::State& state) {
  const std::string d = bench_dir();
  const std::string app = packed_app("app_large", "FILE COPY," + d + "/big.bin," + d +
                                                  "/out_runtime/big.bin\nIF @NOT(@OK())\nSTOP\nEND\n");
  g_runtime_large = measure(state, {app});
  if (g_runtime_large > 0) state.counters["MB_per_s"] = large_bytes() / 1e6 / g_runtime_large;
}

void BM_CpLargeFile(benchmark::State& state) {
  const std::string d = bench_dir();
  const double s = measure(state, {"/bin/cp", "--preserve=timestamps", d + "/big.bin",
                                   d + "/out_cp/big.bin"});
  if (s > 0) {
    state.counters["MB_per_s"] = large_bytes() / 1e6 / s;
    if (g_runtime_large > 0) state.counters["ratio"] = g_runtime_large / s;
  }
}

void BM_RuntimeSmallFiles(benchmark::State& state) {
  const std::string d = bench_dir();
  const std::string app =
      packed_app("app_small", "FILE COPY," + d + "/small/*.txt," + d + "/out_runtime\n");
  g_runtime_small = measure(state, {app});
  if (g_runtime_small > 0) state.counters["files_per_s"] = kSmallFiles / g_runtime_small;
}

void BM_CpSmallFiles(benchmark::State& state) {
  const std::string d = bench_dir();
  // The folder copied as a whole: cp gets no shell to expand a pattern of 10,000 names.
  const double s = measure(state, {"/bin/cp", "-r", "--preserve=timestamps", d + "/small/.",
                                   d + "/out_cp"});
  if (s > 0) {
    state.counters["files_per_s"] = kSmallFiles / s;
    if (g_runtime_small > 0) state.counters["ratio"] = g_runtime_small / s;
  }
}

}  // namespace

BENCHMARK(BM_RuntimeLargeFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpLargeFile)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RuntimeSmallFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpSmallFiles)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(bench_dir(), ec);
  return 0;
}
