// Runs a program the way the process-level benchmarks time it: argv (no shell), standard output
// thrown away, wall time, and optionally the child's peak memory.
#pragma once

#include <string>
#include <vector>

namespace zrn::bench {

struct ChildOutcome {
  double seconds = 0;
  long peak_kib = 0;  // 0 when not measured
  int status = -1;    // waitpid status; -1 when the program could not be started
};

// With measure_memory the child runs under /usr/bin/time: Linux keeps the resident high-water
// mark across exec, so a child of this (large) process would otherwise report ours.
ChildOutcome run_child(const std::vector<std::string>& command, bool measure_memory = true);

}  // namespace zrn::bench
