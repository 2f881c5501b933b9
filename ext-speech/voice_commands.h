// The sub-commands of VOICE and the functions of @VOICE.
#pragma once

#include <cstdint>
#include <string>

#include "ext-speech/voice_args.h"

namespace zrn::voice {

inline constexpr int32_t kStatusOk = 0;
inline constexpr int32_t kStatusNotVoiceCommand = 1;
inline constexpr int32_t kStatusMissingParameter = 2;
inline constexpr int32_t kStatusNotVoiceFunction = 7;
inline constexpr int32_t kStatusUnknownFunction = 13;
inline constexpr int32_t kStatusUnknownSubCommand = 14;
inline constexpr int32_t kStatusFailed = -1;

struct CommandCall {
  ArgReader& args;
  std::string status;  // STATUSTEXT when the call began
  int32_t result = kStatusOk;
};

// Runs the named sub-command (trimmed, upper-cased); sets call.result for 2 and 14.
void RUNSUBCOMMAND(const std::string& name, CommandCall& call);

// FIT waits for ENGINELOCK itself, so it runs without STATELOCK (which never waits for it).
bool FUNCTIONNEEDSENGINE(const std::string& name);
// Evaluates the named function with STATELOCK held by the caller. False for an unknown name
// (status 13).
bool RUNFUNCTION(const std::string& name, ArgReader& args, std::string& result);

}  // namespace zrn::voice
