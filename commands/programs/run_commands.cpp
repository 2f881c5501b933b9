// RUN (and its window-state variants RUNH, RUNM, RUNZ) and SHELL. Programs always start from an
// argument vector; only SHELL hands documents to the desktop's opener.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/api.h"
#include "platform/os/process.h"
#include "support/os_path.h"
#include "support/programs.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// Blanks separate words; a part in double or single quotes belongs to its word without the
// quotes, so "a b" and 'a b' are one word each and "" is an empty word.
std::vector<std::string> split_command_line(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  char quote = 0;
  for (char c : line) {
    if (quote != 0) {
      if (c == quote) {
        quote = 0;
      } else {
        word += c;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
      in_word = true;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

constexpr int64_t kLongestLimitSeconds = int64_t{100} * 365 * 24 * 3600;

bool starts_with_wait(const std::string& upper) { return upper.compare(0, 4, "WAIT") == 0; }

void cmd_run(Level& lv) {
  PIPEOUTPUT.clear();
  bool wait = false;
  bool pipe = false;
  std::optional<std::chrono::milliseconds> limit;
  const std::string line = GETREQPARAM(lv);
  if (ERRNO != 0) return;
  for (;;) {
    const std::string param = GETPARAM(lv);
    if (param.empty() || ERRNO != 0) break;
    const std::string upper = upper_ascii(param);
    if (starts_with_wait(upper)) {
      wait = true;
      const std::string rest = trim_text(std::string_view(param).substr(4));
      if (!rest.empty()) {
        const int64_t seconds = VALSTR(rest);
        if (!INVALIDVALUE && seconds >= 0) {
          // Far beyond any wait, and small enough that now + limit cannot overflow the clock.
          limit = std::chrono::milliseconds(std::min<int64_t>(seconds, kLongestLimitSeconds) * 1000);
        }
      }
    } else if (upper == "PIPE") {
      pipe = true;
      wait = true;
    }
  }
  if (ERRNO != 0) return;

  os::SpawnOptions options;
  options.argv = split_command_line(line);
  if (options.argv.empty()) {
    OK = false;
    EXITCODE = 2;
    return;
  }
  // A bare name is for the PATH search; matching its letter case against the current folder
  // could only turn it into a name that the search no longer finds.
  if (options.argv[0].find_first_of("/\\") != std::string::npos) {
    options.argv[0] = OSPATH(options.argv[0]);
  }
  if (pipe) {
    options.output = os::Stdio::kPipe;
    options.error_to_output = true;
  }
  std::unique_ptr<os::Process> process = os::Process::start(options);
  if (!process) {
    OK = false;
    EXITCODE = 2;
    return;
  }
  OK = true;
  if (!wait) {
    // Runs on; reaped in the background when it ends.
    process->detach();
    return;
  }
  // A child ended by the limit reports 128 + the signal that ended it, never success.
  const os::Process::WaitResult r = process->wait(limit, pipe ? &PIPEOUTPUT : nullptr);
  EXITCODE = r.exit_code;
}

void cmd_shell(Level& lv) {
  const std::string operation = GETPARAM(lv);
  const std::string file = GETREQPARAM(lv);
  const std::string parameters = GETPARAM(lv);
  const std::string folder = GETPARAM(lv);
  if (ERRNO != 0) return;
  const bool wait = GETPARAMUC(lv) == "WAIT";
  const int32_t priority = PRIORITYCLASS(GETPARAM(lv));
  if (ERRNO != 0) return;
  EXITCODE = SHELLEXEC(operation, file, parameters, folder, 5, wait, priority);
  OK = EXITCODE != -1;
}

constexpr CommandEntry kCommands[] = {
    {'U', cmd_run}, {'V', cmd_run}, {'W', cmd_run}, {'X', cmd_run}, {'Z', cmd_shell}};

}  // namespace

const HandlerGroup& run_group() {
  static const HandlerGroup g{"run", kCommands, {}};
  return g;
}

}  // namespace zrn
