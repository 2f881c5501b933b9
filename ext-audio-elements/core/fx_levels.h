// AUTO elements with the AUDIO source (or none) follow the level file that another extension
// writes: 20 bytes, little-endian: "VLVL", a signed 64-bit stamp in milliseconds (monotonic or
// real-time clock), the left and the right level (signed 32-bit, 0..100). It is read every 33 ms
// on a timer while a polled element exists; a missing, short, foreign or stale file reads as
// levels 0. The file's name is fixed and lies in a folder anyone may write to, so it is opened
// without following links and without blocking, and only a regular file is read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "ext-audio-elements/core/fx_element.h"

namespace zrn::fx {

inline constexpr int32_t kFxLevelPollMs = 33;
inline constexpr size_t kFxLevelRecordBytes = 20;
inline constexpr int64_t kFxLevelFreshMs = 500;

struct FxLevels {
  int32_t left = 0, right = 0;
};

bool FxIsPolled(const TVu& e);
// True while the polling timer runs (never for the private elements of a scene).
bool FxLevelPolling();
// Starts polling unless it runs or design mode is on.
void FxLevelStart();
FxLevels FxLevelRead();
// The timer's callback: stops (false) once no element is polled or design mode is on.
bool FxLevelPoll(void* data);

// "/tmp/zrnaudio70-lvl-" and this process's id.
const std::string& FxLevelPath();
// A record's levels; none when the bytes are no fresh record. `monotonic_ms` and `realtime_ms`
// are the clocks now (none when a clock cannot be read).
std::optional<FxLevels> FxLevelDecode(const unsigned char* bytes, size_t size,
                                      std::optional<int64_t> monotonic_ms,
                                      std::optional<int64_t> realtime_ms);
// Seconds x 1000 + nanoseconds div 1000000 of a clock; none when it cannot be read.
std::optional<int64_t> FxMillis(int clock_id);

}  // namespace zrn::fx
