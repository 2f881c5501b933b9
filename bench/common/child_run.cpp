/*
 * Builds an argument vector, optionally prefixed with the time program, spawns it with standard
 * output sent to /dev/null and waits for it. The clock starts before the spawn, so process
 * start-up is part of the figure.
 */
#include "bench/common/child_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>

extern char** environ;

namespace zrn::bench {

ChildOutcome run_child(const std::vector<std::string>& command, bool measure_memory) {
  // The process id keeps benchmark programs running at the same time from sharing a file.
  const std::string mem_file = "/tmp/zrn-bench-mem-" + std::to_string(getpid());
  std::vector<std::string> args;
  if (measure_memory) args = {"/usr/bin/time", "-f", "%M", "-o", mem_file};
  args.insert(args.end(), command.begin(), command.end());
  // These pointers refer to the strings in args, which must not change until the spawn is done.
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  ChildOutcome o;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    o.status = status;
    if (measure_memory) {
      // If no number can be read, peak_kib stays 0.
      std::ifstream(mem_file) >> o.peak_kib;
      std::remove(mem_file.c_str());
    }
  }
  posix_spawn_file_actions_destroy(&fa);
  return o;
}

}  // namespace zrn::bench
