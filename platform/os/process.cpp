// posix_spawn-based child processes. Detached children sit in a lock-free table that the
// SIGCHLD handler sweeps with waitpid on their own pids only, so the exit status of a child
// that other code waits for is never taken.
#include "platform/os/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/os/syscalls.h"

extern char** environ;

namespace zrn::os {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr int kDetachedSlots = 512;
// A slot holds 0 (free), a pid (detached, not yet reaped) or -pid (being reaped right now by
// whoever claimed it, so no two callers ever waitpid on it and the pid cannot be reused before
// the slot is free again).
std::atomic<pid_t> g_detached[kDetachedSlots];
std::atomic<int> g_detached_live{0};
struct sigaction g_previous_sigchld;
std::once_flag g_handler_once;

void on_sigchld(int sig, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  reap_detached();
  if (g_previous_sigchld.sa_flags & SA_SIGINFO) {
    if (g_previous_sigchld.sa_sigaction) g_previous_sigchld.sa_sigaction(sig, info, context);
  } else if (g_previous_sigchld.sa_handler != SIG_DFL &&
             g_previous_sigchld.sa_handler != SIG_IGN) {
    g_previous_sigchld.sa_handler(sig);
  }
  errno = saved_errno;
}

// Installed before the first child starts. An inherited "ignore" disposition for SIGCHLD
// would make the kernel discard exit statuses, so it is replaced rather than chained.
void install_sigchld_handler() {
  std::call_once(g_handler_once, [] {
    struct sigaction action {};
    action.sa_sigaction = on_sigchld;
    action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGCHLD, &action, &g_previous_sigchld);
  });
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

int open_pidfd(pid_t pid) {
#ifdef SYS_pidfd_open
  const long fd = ::syscall(SYS_pidfd_open, pid, 0);
  if (fd >= 0) {
    ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    return static_cast<int>(fd);
  }
#endif
  (void)pid;
  return -1;
}

void close_fd(int& fd) {
  if (fd >= 0) {
    sys().close(fd);
    fd = -1;
  }
}

// Owns the spawn attribute objects for the duration of one start.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attr);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
  }
};

}  // namespace

void reap_detached() {
  for (auto& slot : g_detached) {
    pid_t pid = slot.load(std::memory_order_acquire);
    if (pid <= 0) continue;
    if (!slot.compare_exchange_strong(pid, -pid, std::memory_order_acq_rel)) continue;
    int status = 0;
    pid_t r;
    do {
      r = ::waitpid(pid, &status, WNOHANG);  // raw call: this runs in a signal handler
    } while (r < 0 && errno == EINTR);
    if (r == pid || (r < 0 && errno == ECHILD)) {
      slot.store(0, std::memory_order_release);
      g_detached_live.fetch_sub(1, std::memory_order_relaxed);
    } else {
      slot.store(pid, std::memory_order_release);
    }
  }
}

int detached_count() { return g_detached_live.load(std::memory_order_relaxed); }

bool is_executable_file(const std::string& path) {
  struct stat st {};
  return !path.empty() && sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
         sys().access(path.c_str(), X_OK) == 0;
}

std::string find_in_path(const std::string& name) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return is_executable_file(name) ? name : std::string();
  const char* env_path = std::getenv("PATH");
  const std::string path = env_path ? env_path : "/usr/local/bin:/usr/bin:/bin";
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t colon = path.find(':', pos);
    if (colon == std::string::npos) colon = path.size();
    std::string dir = colon > pos ? path.substr(pos, colon - pos) : std::string(1, '.');
    pos = colon + 1;
    std::string candidate = std::move(dir);
    candidate += '/';
    candidate += name;
    if (is_executable_file(candidate)) return candidate;
  }
  return {};
}

std::unique_ptr<Process> Process::start(const SpawnOptions& options, int* error) {
  auto fail = [&](int code) -> std::unique_ptr<Process> {
    if (error) *error = code;
    return nullptr;
  };
  if (options.argv.empty() || options.argv[0].empty()) return fail(EINVAL);
  const std::string program = options.argv[0].find('/') != std::string::npos
                                  ? options.argv[0]
                                  : find_in_path(options.argv[0]);
  if (program.empty()) return fail(ENOENT);
  install_sigchld_handler();

  int out_pipe[2] = {-1, -1};
  int err_pipe[2] = {-1, -1};
  auto close_all = [&] {
    for (int* fd : {&out_pipe[0], &out_pipe[1], &err_pipe[0], &err_pipe[1]}) close_fd(*fd);
  };
  const bool pipe_out = options.output == Stdio::kPipe;
  const bool pipe_err = options.error == Stdio::kPipe && !(options.error_to_output && pipe_out);
  if ((pipe_out && sys().pipe2(out_pipe, O_CLOEXEC) != 0) ||
      (pipe_err && sys().pipe2(err_pipe, O_CLOEXEC) != 0)) {
    const int code = errno;
    close_all();
    return fail(code);
  }

  SpawnSetup setup;
  if (options.input == Stdio::kNull) {
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  }
  if (pipe_out) {
    posix_spawn_file_actions_adddup2(&setup.actions, out_pipe[1], 1);
  } else if (options.output == Stdio::kNull) {
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
  }
  if (options.error_to_output && pipe_out) {
    posix_spawn_file_actions_adddup2(&setup.actions, out_pipe[1], 2);
  } else if (pipe_err) {
    posix_spawn_file_actions_adddup2(&setup.actions, err_pipe[1], 2);
  } else if (options.error == Stdio::kNull) {
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
  }
  if (!options.working_dir.empty()) {
    posix_spawn_file_actions_addchdir_np(&setup.actions, options.working_dir.c_str());
  }

  // A child reading our terminal from a group of its own would be stopped by SIGTTIN and the
  // wait would never end, so terminal-reading children stay in our group.
  const bool group =
      options.own_process_group && !(options.input == Stdio::kInherit && ::isatty(0));
  sigset_t empty_mask, defaults;
  sigemptyset(&empty_mask);
  sigfillset(&defaults);
  sigdelset(&defaults, SIGKILL);
  sigdelset(&defaults, SIGSTOP);
  posix_spawnattr_setsigmask(&setup.attr, &empty_mask);
  posix_spawnattr_setsigdefault(&setup.attr, &defaults);
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    posix_spawnattr_setpgroup(&setup.attr, 0);
  }
  posix_spawnattr_setflags(&setup.attr, flags);

  std::vector<char*> argv;
  argv.reserve(options.argv.size() + 1);
  for (const std::string& arg : options.argv) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  const int rc =
      sys().posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attr, argv.data(), environ);
  close_fd(out_pipe[1]);
  close_fd(err_pipe[1]);
  if (rc != 0) {
    close_all();
    return fail(rc);
  }

  std::unique_ptr<Process> process(new Process());
  process->m_pid = pid;
  process->m_group = group;
  process->m_out = out_pipe[0];
  process->m_err = err_pipe[0];
  for (int fd : {process->m_out, process->m_err}) {
    if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  }
  process->m_pidfd = open_pidfd(pid);
  if (error) *error = 0;
  return process;
}

Process::~Process() {
  if (!m_exit_code && !m_detached) detach();
  close_pipes();
  close_fd(m_pidfd);
}

bool Process::reap(int options) {
  if (m_exit_code) return true;
  int status = 0;
  pid_t r;
  do {
    r = sys().waitpid(m_pid, &status, options);
  } while (r < 0 && errno == EINTR);
  if (r == m_pid) {
    m_exit_code = exit_code_of(status);
  } else if (r < 0) {
    m_exit_code = -1;  // no longer our child to wait for: its status is unknown
  } else {
    return false;
  }
  close_fd(m_pidfd);
  return true;
}

bool Process::running() { return !m_detached && !reap(WNOHANG); }

void Process::close_pipes() {
  close_fd(m_out);
  close_fd(m_err);
}

bool Process::read_available(Stream which, std::string& out) {
  int& fd = which == Stream::kOutput ? m_out : m_err;
  if (fd < 0) return false;
  char buf[65536];
  while (true) {
    const ssize_t n = sys().read(fd, buf, sizeof buf);
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    close_fd(fd);  // end of data or a read error: nothing more will come
    return false;
  }
}

Process::WaitResult Process::wait(std::optional<milliseconds> limit, std::string* out,
                                  std::string* err) {
  WaitResult result;
  std::string discard;
  std::string& out_sink = out ? *out : discard;
  std::string& err_sink = err ? *err : discard;
  const auto deadline = limit ? Clock::now() + *limit : Clock::time_point::max();
  while (!m_detached && !reap(WNOHANG)) {
    int timeout = -1;
    if (limit) {
      const auto left =
          std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) {
        terminate();
        result.timed_out = true;
        break;
      }
      timeout = static_cast<int>(left > 1000000 ? 1000000 : left);
    }
    // Without a pidfd the end of the child is only seen by polling.
    if (m_pidfd < 0 && (timeout < 0 || timeout > 10)) timeout = 10;
    pollfd fds[3];
    nfds_t count = 0;
    for (int fd : {m_pidfd, m_out, m_err}) {
      if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
    }
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0 && errno != EINTR) ::poll(nullptr, 0, 10);
    read_available(Stream::kOutput, out_sink);
    read_available(Stream::kError, err_sink);
    discard.clear();
  }
  // What the child wrote before it ended is still in the pipes; take it without waiting for
  // end-of-file, which a grandchild holding the pipe open could delay forever.
  read_available(Stream::kOutput, out_sink);
  read_available(Stream::kError, err_sink);
  close_pipes();
  result.exit_code = m_exit_code.value_or(-1);
  return result;
}

int Process::terminate(milliseconds grace) {
  if (m_detached) return -1;
  if (reap(WNOHANG)) return *m_exit_code;
  const pid_t target = m_group ? -m_pid : m_pid;
  sys().kill(target, SIGTERM);
  const auto deadline = Clock::now() + grace;
  while (!reap(WNOHANG) && Clock::now() < deadline) {
    if (m_pidfd >= 0) {
      pollfd fd{m_pidfd, POLLIN, 0};
      const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
      ::poll(&fd, 1, static_cast<int>(left.count() > 0 ? left.count() : 0));
    } else {
      ::poll(nullptr, 0, 10);
    }
  }
  // The rest of the group goes too: a helper that ignores SIGTERM must not outlive the limit.
  if (m_group) sys().kill(-m_pid, SIGKILL);
  if (!m_exit_code) {
    sys().kill(m_pid, SIGKILL);
    reap(0);
  }
  return *m_exit_code;
}

void Process::detach() {
  if (m_detached) return;
  m_detached = true;
  close_pipes();
  close_fd(m_pidfd);
  if (m_exit_code) return;
  const pid_t pid = m_pid;
  for (auto& slot : g_detached) {
    pid_t expected = 0;
    if (slot.compare_exchange_strong(expected, pid, std::memory_order_acq_rel)) {
      g_detached_live.fetch_add(1, std::memory_order_relaxed);
      reap_detached();  // it may have ended before it was registered
      return;
    }
  }
  // Table full: a thread of its own waits for this one.
  g_detached_live.fetch_add(1, std::memory_order_relaxed);
  std::thread([pid] {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    g_detached_live.fetch_sub(1, std::memory_order_relaxed);
  }).detach();
}

RunResult run(const SpawnOptions& options, std::optional<milliseconds> limit) {
  RunResult result;
  auto process = Process::start(options, &result.start_error);
  if (!process) return result;
  result.started = true;
  const Process::WaitResult waited = process->wait(limit, &result.out, &result.err);
  result.exit_code = waited.exit_code;
  result.timed_out = waited.timed_out;
  return result;
}

}  // namespace zrn::os
