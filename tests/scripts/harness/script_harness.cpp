/*
 * Packs a script into an executable, runs it in a folder of its own and returns what it printed
 * and how it ended. run_script writes the source and resources into a fresh TempDir, then sends
 * first the packer and then the packed program through run_process; the second step happens only
 * when packing exits with 0. The result shares ownership of the TempDir, so its files can be read
 * until the last copy goes. console_of adds the test expectations on top.
 */
#include "tests/scripts/harness/script_harness.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zrn::test {
namespace {

using Env = std::vector<std::pair<std::string, std::string>>;

// Replaces in place, so a name set through here occurs once and the latest value wins.
void set_var(Env& env, const std::string& name, const std::string& value) {
  for (auto& [k, v] : env)
    if (k == name) {
      v = value;
      return;
    }
  env.emplace_back(name, value);
}

// An empty name gives the folder itself, so an empty cwd option runs the program in dir; "a.txt"
// in "/tmp/x" gives "/tmp/x/a.txt", while "/etc/a" stays as it is.
std::string absolute_in(const std::string& dir, const std::string& name) {
  if (name.empty()) return dir;
  return name[0] == '/' ? name : dir + "/" + name;
}

}  // namespace

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zrntest-XXXXXX";
  // mkdtemp overwrites the X's inside templ, so the path may be copied to m_path only afterwards.
  if (::mkdtemp(templ.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = templ;
}

TempDir::~TempDir() {
  const char* keep = std::getenv("ZRN_KEEP_TEST_DIRS");
  if (keep != nullptr && std::strcmp(keep, "1") == 0) return;
  // The error_code overload reports a failed removal without throwing, which would end the program
  // if it left a destructor.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

const std::string& zrnrun_path() {
  static const std::string path = ZRN_TEST_ZRNRUN;
  return path;
}

const std::string& zrnpack_path() {
  static const std::string path = ZRN_TEST_ZRNPACK;
  return path;
}

void write_file(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty, just like an empty file; ScriptRun::file_exists
// tells a missing one apart.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string ScriptRun::read_file(const std::string& name) const {
  return zrn::test::read_file(absolute_in(dir, name));
}

bool ScriptRun::file_exists(const std::string& name) const {
  struct stat st;
  return ::stat(absolute_in(dir, name).c_str(), &st) == 0;
}

// Of the caller's environment only PATH is read; the folders point below dir to keep runs apart.
// The extra pairs come last and so override the defaults, and an empty value removes a variable:
// {"LANG", ""} leaves LANG unset.
Env script_environment(const std::string& dir, const Env& extra) {
  Env env;
  const char* path = std::getenv("PATH");
  set_var(env, "PATH", path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin");
  set_var(env, "HOME", dir + "/home");
  set_var(env, "XDG_CONFIG_HOME", dir + "/home/.config");
  set_var(env, "TMPDIR", dir + "/tmp");
  set_var(env, "XDG_RUNTIME_DIR", dir + "/runtime");
  set_var(env, "LANG", "C.UTF-8");
  set_var(env, "QT_QPA_PLATFORM", "offscreen");
  set_var(env, "QT_FONT_DPI", "96");
  set_var(env, "ZRNRUN_NONINTERACTIVE", "1");
  for (const auto& [k, v] : extra) set_var(env, k, v);
  Env out;
  for (auto& kv : env)
    if (!kv.second.empty()) out.push_back(std::move(kv));
  return out;
}

// Feeds stdin and collects stdout and stderr in one poll loop, so a full pipe in one direction
// cannot block the others. argv must not be empty, and argv[0] must be a path because posix_spawn
// does not search PATH.
ProcessResult run_process(const std::vector<std::string>& argv, const Env& env, const std::string& cwd,
                          const std::string& stdin_data, std::chrono::milliseconds timeout) {
  ProcessResult result;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // Close-on-exec leaves the child only the copies made on 0, 1 and 2. If it inherited the write
  // end of its own stdin, it would never see end of input.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(out_pipe, O_CLOEXEC) != 0 || ::pipe2(err_pipe, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<char*> cargv;
  for (const std::string& a : argv) cargv.push_back(const_cast<char*>(a.c_str()));
  cargv.push_back(nullptr);
  std::vector<std::string> env_texts;
  for (const auto& [k, v] : env) env_texts.push_back(k + "=" + v);
  // These pointers lead into env_texts, which must be complete by now: growing it could move the
  // strings.
  std::vector<char*> cenv;
  for (std::string& e : env_texts) cenv.push_back(e.data());
  cenv.push_back(nullptr);

  // Its own process group, so a time-out also ends the programs the script started.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  int rc = ::posix_spawn(&pid, argv[0].c_str(), &actions, &attr, cargv.data(), cenv.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // posix_spawn returns the error number itself, so strerror gets rc and not errno.
  if (rc != 0) {
    ::close(in_pipe[1]);
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    result.err = std::string("spawn failed: ") + std::strerror(rc);
    return result;
  }

  int in_fd = in_pipe[1];
  ::fcntl(in_fd, F_SETFL, O_NONBLOCK);
  size_t written = 0;
  // Without input the child sees end of file at once, and -1 keeps the descriptor out of the poll
  // set.
  if (stdin_data.empty()) {
    ::close(in_fd);
    in_fd = -1;
  }
  int out_fd = out_pipe[0], err_fd = err_pipe[0];
  ::fcntl(out_fd, F_SETFL, O_NONBLOCK);
  ::fcntl(err_fd, F_SETFL, O_NONBLOCK);
  // One deadline covers the whole loop; output arriving later does not extend it.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  char buf[65536];
  int status = 0;
  bool reaped = false;
  // After the program ends, a program it started in the background may still hold the pipes:
  // what is buffered is collected, then reading stops.
  auto drain = [&](int fd, std::string& into) {
    // The descriptors are non-blocking, so an empty pipe ends the loop with EAGAIN even while
    // another process holds its write end.
    for (;;) {
      ssize_t r = ::read(fd, buf, sizeof buf);
      if (r > 0) into.append(buf, static_cast<size_t>(r));
      else if (r < 0 && errno == EINTR) continue;
      else break;
    }
  };
  while (out_fd >= 0 || err_fd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // The child has not been reaped here, so its pid cannot have been reused; the negative pid
      // addresses the group it leads.
      result.timed_out = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      break;
    }
    // Reaping comes before draining: everything the child itself wrote is then already in the
    // pipes.
    if (!reaped && ::waitpid(pid, &status, WNOHANG) == pid) {
      reaped = true;
      if (out_fd >= 0) drain(out_fd, result.out);
      if (err_fd >= 0) drain(err_fd, result.err);
      break;
    }
    // A child's exit raises no poll event while others hold its pipes, so the wait is cut into
    // slices: with 120 ms left, poll returns after 50 at the latest and waitpid is tried again.
    if (left.count() > 50) {
      left = std::chrono::milliseconds(50);
    }
    pollfd fds[3];
    int n = 0;
    if (out_fd >= 0) fds[n++] = {out_fd, POLLIN, 0};
    if (err_fd >= 0) fds[n++] = {err_fd, POLLIN, 0};
    if (in_fd >= 0) fds[n++] = {in_fd, POLLOUT, 0};
    int ready = ::poll(fds, static_cast<nfds_t>(n), static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < n; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == in_fd) {
        // A write may take only part: if 65536 of 100000 bytes go in, the next round sends the
        // other 34464. EAGAIN keeps the position, while another error counts the input as finished
        // so that the pipe is closed.
        ssize_t w = ::write(in_fd, stdin_data.data() + written, stdin_data.size() - written);
        if (w > 0) written += static_cast<size_t>(w);
        if (w < 0 && errno != EAGAIN) written = stdin_data.size();
        if (written >= stdin_data.size()) {
          ::close(in_fd);
          in_fd = -1;
        }
        continue;
      }
      // A hang-up also leads here, and the read of 0 bytes then retires the descriptor.
      ssize_t r = ::read(fds[i].fd, buf, sizeof buf);
      if (r > 0) {
        (fds[i].fd == out_fd ? result.out : result.err).append(buf, static_cast<size_t>(r));
      } else if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN)) {
        ::close(fds[i].fd);
        (fds[i].fd == out_fd ? out_fd : err_fd) = -1;
      }
    }
  }
  for (int fd : {in_fd, out_fd, err_fd})
    if (fd >= 0) ::close(fd);
  // Skipped when the loop has already reaped the child, since its status can be collected only
  // once.
  while (!reaped && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

ScriptRun run_script(const std::string& source, const RunOptions& options) {
  ScriptRun run;
  run.temp = std::make_shared<TempDir>();
  run.dir = run.temp->path();
  std::filesystem::create_directories(run.dir + "/home/.config");
  std::filesystem::create_directories(run.dir + "/tmp");
  ::mkdir((run.dir + "/runtime").c_str(), 0700);

  std::string script = run.dir + "/script.zrs";
  write_file(script, source);
  std::vector<std::string> pack = {zrnpack_path(), "--runtime", zrnrun_path()};
  if (options.bundle) pack.push_back("--bundle");
  if (options.compiled) pack.push_back("--compiled");
  // The index keeps the file names distinct even when resources share type and name.
  for (size_t i = 0; i < options.resources.size(); ++i) {
    const Resource& r = options.resources[i];
    std::string file = run.dir + "/resource" + std::to_string(i) + ".bin";
    write_file(file, r.data);
    pack.insert(pack.end(), {"--resource", r.type, r.name, file});
  }
  pack.insert(pack.end(), options.pack_options.begin(), options.pack_options.end());
  run.app = run.dir + (options.bundle ? "/App" : "/app");
  pack.push_back(script);
  pack.push_back(run.app);
  ProcessResult packed = run_process(pack, script_environment(run.dir, {}), run.dir, {},
                                     std::chrono::milliseconds(60000));
  if (packed.exit_code != 0) {
    run.pack_output = packed.out + packed.err;
    return run;
  }
  run.packed = true;

  run.executable = options.bundle ? run.app + "/Contents/MacOS/zrnrun" : run.app;
  std::vector<std::string> argv = {run.executable};
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  ProcessResult r = run_process(argv, script_environment(run.dir, options.env),
                                absolute_in(run.dir, options.cwd), options.stdin_data, options.timeout);
  // Assigns only the base part, so dir, temp, app and packed keep their values.
  static_cast<ProcessResult&>(run) = std::move(r);
  return run;
}

std::string console_of(const std::string& source, const RunOptions& options) {
  const ScriptRun r = run_script(source, options);
  // EXPECT is used since ASSERT needs a void function; the output is returned even after a
  // failure.
  EXPECT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return r.out;
}

std::string hex_bytes(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  // Unsigned, so bytes from 0x80 up do not become negative indexes; 0xAF gives digits 10 and 15,
  // "af".
  for (unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

}  // namespace zrn::test
