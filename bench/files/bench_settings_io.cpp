// Whole-file settings and line reads through a packed application (a real process, start-up
// included): 4,000 REGISTRY WRITEs in one script with the registry on a RAM file system
// (/dev/shm, where a sync costs nothing, so the time is the runtime's own), and @READLINE of a
// 200 MB file without a line break. Counters: writes_per_s and MB_per_s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/common/child_run.h"

namespace {

// Times whole child processes and turns their seconds into rates. Each benchmark writes a script,
// has it packed into a program once before its loop, then runs that program per iteration and
// reports the child's own seconds as manual time. The two folders are created on first use and
// shared through function statics, and main removes them after the last run.
constexpr int kWrites = 4000;
constexpr int64_t kLineBytes = 200'000'000;

// The process id keeps simultaneous runs apart. Without /dev/shm the folder falls back to /tmp,
// where the figure may include the cost of syncs.
std::string ram_dir() {
  static const std::string dir = [] {
    const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string d = base + "/zrn-bench-settings-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

std::string disk_dir() {
  static const std::string dir = [] {
    std::string d = "/tmp/zrn-bench-readline-" + std::to_string(getpid());
    std::filesystem::create_directories(d);
    return d;
  }();
  return dir;
}

// Gives the child's seconds, or -1 for a non-zero status, which callers detect with s < 0.
double run(const std::vector<std::string>& args) {
  const zrn::bench::ChildOutcome o = zrn::bench::run_child(args, false);
  return o.status == 0 ? o.seconds : -1;
}

std::string packed_app(const std::string& dir, const std::string& name, const std::string& source) {
  const std::string path = dir + "/" + name;
  std::ofstream(path + ".txt") << source;
  run({ZRN_BENCH_ZRNPACK, path + ".txt", path});
  return path;
}

void BM_RegistryWrites(benchmark::State& state) {
  const std::string d = ram_dir();
  setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
  // The counter is raised after the write and tested afterwards, so the loop writes v0 to v3999,
  // exactly kWrites values.
  const std::string app = packed_app(d, "app_registry",
                                     "%I = 0\n"
                                     ":LOOP\n"
                                     "REGISTRY WRITE,HCU,Software\\Bench,v%I,%I\n"
                                     "%I = @SUCC(%I)\n"
                                     "IF @GREATER(" + std::to_string(kWrites) + ",%I)\n"
                                     "GOTO LOOP\n"
                                     "END\n");
  double total = 0;
  for (auto _ : state) {
    // Every run starts without stored settings; otherwise later runs would overwrite 4,000
    // existing values instead of adding them. The removal is outside the reported time.
    std::filesystem::remove_all(d + "/config");
    const double s = run({app});
    if (s < 0) {
      state.SkipWithError("registry script failed");
      break;
    }
    state.SetIterationTime(s);
    total += s;
  }
  if (total > 0) state.counters["writes_per_s"] = kWrites * state.iterations() / total;
}

void BM_ReadLineWithoutBreak(benchmark::State& state) {
  const std::string d = disk_dir();
  const std::string file = d + "/one_line.txt";
  {
    // The inner scope closes the stream, so the whole file is written out before the packed
    // program opens it.
    std::ofstream out(file, std::ios::binary);
    const std::string block(1 << 20, 'a');
    for (int64_t done = 0; done < kLineBytes; done += static_cast<int64_t>(block.size())) {
      // The last block is cut to fit: 190 full blocks make 199,229,440 bytes, leaving 770,560 to
      // reach exactly kLineBytes, the length the script checks.
      out.write(block.data(), static_cast<std::streamsize>(std::min<int64_t>(block.size(), kLineBytes - done)));
    }
  }
  const std::string app = packed_app(d, "app_readline",
                                     "%F = @NEW(FILE," + file + ",READ)\n"
                                     "%A = @READLINE(%F)\n"
                                     "IF @UNEQUAL(@LEN(%A)," + std::to_string(kLineBytes) + ")\n"
                                     "STOP\n"
                                     "END\n");
  double total = 0;
  for (auto _ : state) {
    const double s = run({app});
    if (s < 0) {
      state.SkipWithError("readline script failed");
      break;
    }
    state.SetIterationTime(s);
    total += s;
  }
  // Decimal megabytes: each run counts as 200, over the summed seconds of the runs.
  if (total > 0) state.counters["MB_per_s"] = kLineBytes / 1e6 * state.iterations() / total;
}

}  // namespace

BENCHMARK(BM_RegistryWrites)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLineWithoutBreak)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overloads keep a failed removal from throwing out of main.
  std::filesystem::remove_all(ram_dir(), ec);
  std::filesystem::remove_all(disk_dir(), ec);
  return 0;
}
