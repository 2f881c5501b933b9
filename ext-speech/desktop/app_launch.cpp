#include "ext-speech/desktop/app_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "ext-speech/os/os_threads.h"

extern char** environ;

namespace zrn::voice {
namespace {

// The started program stays our child until it ends; a thread of its own waits for it, so no
// zombie is left and no other child's exit status is taken.
void reap(void* argument) {
  const auto pid = static_cast<pid_t>(reinterpret_cast<intptr_t>(argument));
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

bool LAUNCHAPP(const std::string& name) {
  if (name.empty()) return false;
  SpawnSetup setup;
  for (int fd = 0; fd <= 2; ++fd) {
    posix_spawn_file_actions_addopen(&setup.actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY,
                                     0);
  }
  // Its own session, an empty signal mask and default handlers: nothing of the runtime's signal
  // set-up (or of the thread that asked) reaches the program.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGCHLD, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2}) {
    sigaddset(&defaults, sig);
  }
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setflags(&setup.attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  std::string program = name;
  char* argv[] = {program.data(), nullptr};
  pid_t pid = -1;
  if (posix_spawnp(&pid, program.c_str(), &setup.actions, &setup.attributes, argv, environ) != 0) {
    return false;
  }
  // Without a thread for the wait the program still runs; only its exit status lingers.
  uint32_t id = 0;
  THREADCREATE(reap, reinterpret_cast<void*>(static_cast<intptr_t>(pid)), id);
  return true;
}

}  // namespace zrn::voice
