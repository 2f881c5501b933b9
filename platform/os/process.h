// Child processes: started from an argument vector (never through a shell), optionally with
// pipes for their output, waited for with an optional time limit, or left running and reaped
// in the background without taking the exit status of any child that someone else waits for.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zrn::os {

enum class Stdio {
  kInherit,  // the runtime's own descriptor
  kNull,     // /dev/null
  kPipe,     // a pipe the runtime reads (output streams only)
};

struct SpawnOptions {
  // argv[0] is the program: a name with "/" is used as it stands, a bare name is looked up
  // along PATH. The child sees argv[0] as written.
  std::vector<std::string> argv;
  std::string working_dir;  // empty: the runtime's current folder
  Stdio input = Stdio::kInherit;
  Stdio output = Stdio::kInherit;
  Stdio error = Stdio::kInherit;
  // Standard error goes into the output pipe, interleaved as written (needs output kPipe).
  bool error_to_output = false;
  // The child leads a process group of its own, so a time limit ends its children too.
  bool own_process_group = true;
};

enum class Stream { kOutput, kError };

class Process {
 public:
  // Starts the child. On failure returns nullptr and, when error is given, the errno value
  // (ENOENT for a program that is not found, the exec error otherwise).
  static std::unique_ptr<Process> start(const SpawnOptions& options, int* error = nullptr);

  // A child that was not waited for is detached: it runs on and is reaped when it ends.
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  pid_t pid() const { return m_pid; }

  // True while the child runs; records its exit code once it has ended.
  bool running();
  // The exit code once known: the status for a normal exit, 128 + signal for a killed child.
  std::optional<int> exit_code() const { return m_exit_code; }

  // Appends what the pipe holds right now (without blocking) to out. Returns false once the
  // pipe is at its end or was never opened.
  bool read_available(Stream which, std::string& out);

  struct WaitResult {
    int exit_code = -1;
    bool timed_out = false;
  };
  // Waits for the child's end, appending piped output to out / err (discarded when null, so
  // the child never blocks on a full pipe). With a limit, a child still running at the limit
  // is terminated (see terminate) and timed_out is set. Output still buffered when the child
  // ends is collected; the wait does not hang on grandchildren that keep the pipes open.
  WaitResult wait(std::optional<std::chrono::milliseconds> limit = std::nullopt,
                  std::string* out = nullptr, std::string* err = nullptr);

  // SIGTERM to the child (its whole group when it has one), then SIGKILL after the grace
  // period; waits for the end and returns the exit code.
  int terminate(std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

  // Gives the child up: it runs on and is reaped in the background. Pipes are closed.
  void detach();

 private:
  Process() = default;
  bool reap(int options);
  void close_pipes();

  pid_t m_pid = -1;
  bool m_group = false;
  int m_out = -1;
  int m_err = -1;
  int m_pidfd = -1;
  bool m_detached = false;
  std::optional<int> m_exit_code;
};

// Full path of an executable file found along PATH ("" when none); a name with "/" is checked
// as it stands. An empty PATH entry means the current folder.
std::string find_in_path(const std::string& name);
// True for an existing regular file the user may execute.
bool is_executable_file(const std::string& path);

// Start, wait, collect: for callers that want the whole run in one call.
struct RunResult {
  bool started = false;
  int start_error = 0;  // errno when not started
  int exit_code = -1;
  bool timed_out = false;
  std::string out;
  std::string err;
};
RunResult run(const SpawnOptions& options,
              std::optional<std::chrono::milliseconds> limit = std::nullopt);

// Reaps every detached child that has ended. Runs from the SIGCHLD handler as well; callers
// need it only in tests.
void reap_detached();
// Number of detached children not yet reaped (for tests).
int detached_count();

}  // namespace zrn::os
