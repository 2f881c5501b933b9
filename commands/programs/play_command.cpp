// PLAY: sound files through a command-line player, chosen by what the file holds: WAVE files go
// to aplay, anything else to ffplay, so a compressed file is never played as raw samples.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/api.h"
#include "platform/os/process.h"
#include "platform/os/syscalls.h"
#include "support/os_path.h"
#include "support/programs.h"

namespace zrn {

namespace {

struct Player {
  const char* name;
  std::vector<std::string> fixed_args;
  bool wave_only;  // plays only RIFF/WAVE data
};

const std::vector<Player>& players() {
  static const std::vector<Player> list = {
      {"aplay", {}, true},
      {"ffplay", {"-nodisp", "-autoexit", "-loglevel", "quiet"}, false},
  };
  return list;
}

// True when the file starts with a RIFF header of WAVE data.
bool is_wave_file(const std::string& path) {
  const int fd = os::sys().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
  if (fd < 0) return false;
  char head[12] = {};
  size_t got = 0;
  while (got < sizeof head) {
    const ssize_t n = os::sys().read(fd, head + got, sizeof head - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  os::sys().close(fd);
  return got == sizeof head && std::string_view(head, 4) == "RIFF" &&
         std::string_view(head + 8, 4) == "WAVE";
}

std::string absolute_path(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[4096];
  if (!::getcwd(cwd, sizeof cwd)) return path;
  return std::string(cwd) + "/" + path;
}

// True when a player started.
bool PLAYERPROCESS(const std::string& file, bool wait) {
  const bool wave = is_wave_file(file);
  for (const Player& player : players()) {
    if (player.wave_only && !wave) continue;
    os::SpawnOptions options;
    options.argv.push_back(player.name);
    for (const std::string& arg : player.fixed_args) options.argv.push_back(arg);
    options.argv.push_back(file);
    std::unique_ptr<os::Process> process = os::Process::start(options);
    if (!process) continue;
    if (wait) {
      process->wait();
    } else {
      process->detach();
    }
    return true;
  }
  return false;
}

void cmd_play(Level& lv) {
  const std::string first = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  // Volume and speed have no counterpart with a command-line player; STOP has nothing to stop.
  const std::string verb = upper_ascii(first);
  if (verb == "STOP") {
    GETPARAM(lv);
    return;
  }
  if (verb == "VOLUME" || verb == "SPEED") {
    GETPARAM(lv);
    GETPARAM(lv);
    return;
  }
  // An absolute path: a name beginning with "-" cannot turn into a player option.
  const std::string file = absolute_path(SCRIPTPATH(OSPATH(first)));
  bool wait = false;
  for (;;) {
    const std::string param = GETPARAM(lv);
    if (param.empty() || ERRNO != 0) break;
    if (upper_ascii(param) == "WAIT") wait = true;
    // A non-negative number (a repeat count elsewhere) is accepted and has no effect.
  }
  if (ERRNO != 0) return;
  // A missing file has nothing to play; PLAY reports nothing either way.
  if (!ZRNFS::FILEEXISTS(file)) return;
  PLAYERPROCESS(file, wait);
}

constexpr CommandEntry kCommands[] = {{'P', cmd_play}};

}  // namespace

const HandlerGroup& play_group() {
  static const HandlerGroup g{"play", kCommands, {}};
  return g;
}

}  // namespace zrn
