// Entry points: argument blocks in, status codes and result texts out. No exception leaves them.
#include "ext-speech/voice_entry.h"

#include <atomic>
#include <mutex>
#include <string>

#include "ext-speech/voice_commands.h"
#include "ext-speech/voice_state.h"
#include "support/ascii.h"

namespace zrn::voice {
namespace {

std::atomic<int32_t> g_last_status{0};

// RESULTTEXT: valid until the next FuncProc call (all on the host's main thread).
std::string& result_text() {
  static std::string* text = new std::string;
  return *text;
}

}  // namespace

const char* voice_init(ExtPostEventProc post, int32_t* max_par, int32_t* buf_size) {
  try {
    VOICEINIT();
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().EVENTPROC = post;
  } catch (...) {
    // Out of memory at start-up: the names are still answered; calls report their own failures.
  }
  if (max_par != nullptr) *max_par = kMaxPar;
  if (buf_size != nullptr) *buf_size = 0;
  return "VOICE|";
}

int32_t voice_command(const char* block) {
  int32_t status = kStatusOk;
  try {
    ArgReader args(block, kCommandItems);
    if (ascii_upper_copy(args.next()) != "VOICE") {
      status = kStatusNotVoiceCommand;
    } else {
      const std::string name = args.next_upper();
      std::string current;
      {
        std::lock_guard<std::recursive_mutex> lock(STATELOCK());
        VS().ERRORTEXT.clear();
        current = VS().STATUSTEXT;
      }
      CallFailureScope failure;
      CommandCall call{args, current};
      RUNSUBCOMMAND(name, call);
      status = call.result;
      // Only this call's own errors count: worker threads write ERRORTEXT at any time.
      if (status == kStatusOk && failure.failed()) status = kStatusFailed;
    }
  } catch (...) {
    status = kStatusFailed;
  }
  g_last_status.store(status);
  return status;
}

const char* voice_function(const char* block) {
  int32_t status = kStatusOk;
  std::string& result = result_text();
  result.clear();
  try {
    ArgReader args(block, kFunctionItems);
    if (ascii_upper_copy(args.next()) != "VOICE") {
      status = kStatusNotVoiceFunction;
    } else {
      const std::string name = args.next_upper();
      bool known;
      if (FUNCTIONNEEDSENGINE(name)) {
        known = RUNFUNCTION(name, args, result);
      } else {
        std::lock_guard<std::recursive_mutex> lock(STATELOCK());
        known = RUNFUNCTION(name, args, result);
      }
      if (!known) {
        result.clear();
        status = kStatusUnknownFunction;
      }
    }
  } catch (...) {
    result.clear();
    status = kStatusFailed;
  }
  g_last_status.store(status);
  return result.c_str();
}

int32_t voice_status() { return g_last_status.load(); }

}  // namespace zrn::voice
