// Child processes: argument vectors, pipes, exit codes, time limits, and background reaping that
// leaves other children's exit statuses alone.
#include "platform/os/process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/os/syscalls.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zrn::os::Process;
using zrn::os::SpawnOptions;
using zrn::os::Stdio;

extern char** environ;

namespace {

SpawnOptions sh(const std::string& script) {
  SpawnOptions options;
  options.argv = {"sh", "-c", script};
  options.input = Stdio::kNull;  // a terminal on stdin would keep the child in our group
  options.output = Stdio::kPipe;
  options.error = Stdio::kPipe;
  return options;
}

// True while the process exists and is not a zombie.
bool alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  if (text.empty()) return false;
  const size_t paren = text.rfind(')');
  return paren != std::string::npos && paren + 2 < text.size() && text[paren + 2] != 'Z';
}

bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(10ms);
  }
  return condition();
}

}  // namespace

// A run gives the exit status (128 + signal when killed) and keeps stdout and stderr apart,
// or joins them in order when asked; arguments reach the child unsplit, never via a shell.
TEST(Process, ExitCodesAndOutput) {
  struct Row {
    const char* label;
    std::string script;
    bool join;
    int code;
    std::string out;
    std::string err;
  };
  const Row rows[] = {
      {"exit.zero", "echo hello", false, 0, "hello\n", ""},
      {"exit.seven", "echo out; echo err >&2; exit 7", false, 7, "out\n", "err\n"},
      {"exit.signal", "kill -9 $$", false, 137, "", ""},
      {"join.order", "echo a; echo b >&2; echo c", true, 0, "a\nb\nc\n", ""},
  };
  for (const Row& row : rows) {
    SpawnOptions options = sh(row.script);
    options.error_to_output = row.join;
    const auto result = zrn::os::run(options);
    ASSERT_TRUE(result.started) << row.label;
    EXPECT_EQ(result.exit_code, row.code) << row.label;
    EXPECT_EQ(result.out, row.out) << row.label;
    EXPECT_EQ(result.err, row.err) << row.label;
  }

  SpawnOptions literal;
  literal.argv = {"printf", "[%s]", "a b", "$HOME", "*", ""};
  literal.output = Stdio::kPipe;
  EXPECT_EQ(zrn::os::run(literal).out, "[a b][$HOME][*][]");
}

// The working folder is the child's current folder; a large output does not block the child.
TEST(Process, WorkingFolderAndLargeOutput) {
  SpawnOptions options = sh("pwd");
  options.working_dir = "/usr";
  EXPECT_EQ(zrn::os::run(options).out, "/usr\n");

  const auto big = zrn::os::run(sh("head -c 1000000 /dev/zero; echo done >&2"));
  EXPECT_EQ(big.out.size(), 1000000u);
  EXPECT_EQ(big.err, "done\n");
}

// Start failures are reported with their errno and leave nothing behind.
TEST(Process, StartFailures) {
  struct Row {
    const char* label;
    SpawnOptions options;
    int error;
  };
  SpawnOptions missing;
  missing.argv = {"no-such-program-zrn"};
  SpawnOptions missing_path;
  missing_path.argv = {"/no/such/program"};
  SpawnOptions bad_dir = sh("true");
  bad_dir.working_dir = "/no/such/folder";
  SpawnOptions empty;
  const Row rows[] = {
      {"program.bare_not_on_path", missing, ENOENT},
      {"program.path_missing", missing_path, ENOENT},
      {"folder.missing", bad_dir, ENOENT},
      {"argv.empty", empty, EINVAL},
  };
  for (const Row& row : rows) {
    int error = 0;
    EXPECT_EQ(Process::start(row.options, &error), nullptr) << row.label;
    EXPECT_EQ(error, row.error) << row.label;
  }

  zrn::os::SyscallOverride restore;
  zrn::os::sys().posix_spawn = [](pid_t*, const char*, const posix_spawn_file_actions_t*,
                                  const posix_spawnattr_t*, char* const*, char* const*) {
    return EAGAIN;
  };
  int error = 0;
  EXPECT_EQ(Process::start(sh("true"), &error), nullptr);
  EXPECT_EQ(error, EAGAIN);
}

// At the time limit the child and its whole group get SIGTERM, then SIGKILL when they ignore it.
TEST(Process, TimeLimitEndsTheGroup) {
  auto process = Process::start(sh("sleep 30 & echo $!; wait"));
  ASSERT_NE(process, nullptr);
  std::string out;
  auto result = process->wait(200ms, &out);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_code, 128 + SIGTERM);
  const pid_t grandchild = std::stoi(out);
  EXPECT_TRUE(eventually([&] { return !alive(grandchild); }));

  process = Process::start(sh("trap '' TERM; sleep 30"));
  ASSERT_NE(process, nullptr);
  result = process->wait(100ms);
  EXPECT_TRUE(result.timed_out);
  EXPECT_EQ(result.exit_code, 128 + SIGKILL);

  process = Process::start(sh("exit 3"));
  result = process->wait(10s);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_code, 3);
}

// A grandchild that keeps the pipe open does not hold up the wait for the child.
TEST(Process, WaitDoesNotWaitForPipeHolders) {
  auto process = Process::start(sh("sleep 30 & echo $!; echo hi"));
  ASSERT_NE(process, nullptr);
  std::string out;
  EXPECT_EQ(process->wait(std::nullopt, &out).exit_code, 0);
  const size_t eol = out.find('\n');
  EXPECT_EQ(out.substr(eol + 1), "hi\n");
  ::kill(std::stoi(out), SIGKILL);
}

// Detached children are reaped once they end; a child started by other code keeps its exit
// status for its own waitpid.
TEST(Process, DetachedChildrenAreReapedWithoutStealing) {
  pid_t foreign = -1;
  char* argv[] = {const_cast<char*>("/bin/sh"), const_cast<char*>("-c"),
                  const_cast<char*>("sleep 0.3; exit 42"), nullptr};
  ASSERT_EQ(::posix_spawn(&foreign, "/bin/sh", nullptr, nullptr, argv, environ), 0);

  std::vector<pid_t> detached;
  for (int i = 0; i < 20; ++i) {
    SpawnOptions options;
    options.argv = {"true"};
    auto process = Process::start(options);
    ASSERT_NE(process, nullptr);
    detached.push_back(process->pid());
    if (i % 2) {
      process->detach();
    }  // else: dropping the object detaches it
  }
  EXPECT_TRUE(eventually([] { return zrn::os::detached_count() == 0; }));
  for (pid_t pid : detached) EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid))) << pid;

  int status = 0;
  ASSERT_EQ(::waitpid(foreign, &status, 0), foreign);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
}

// PATH lookup finds executables only, and an empty entry means the current folder.
TEST(Process, FindInPath) {
  EXPECT_EQ(zrn::os::find_in_path("sh").empty(), false);
  EXPECT_EQ(zrn::os::find_in_path("no-such-program-zrn"), "");
  EXPECT_EQ(zrn::os::find_in_path("/bin/sh"), "/bin/sh");
  EXPECT_EQ(zrn::os::find_in_path("/etc/passwd"), "");  // not executable
}
