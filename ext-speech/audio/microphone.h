// The microphone as the recording logic sees it, and the poll thread that drives everything
// that happens by time: draining and reopening the microphone, the end of a stopped recording,
// a quiet start's announcement, file playback and the live segmenter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ext-speech/recognition/live_pass.h"

namespace zrn::voice {

// Level 0..100 of a block whose largest magnitude is `peak`.
int32_t LEVELOF(int32_t peak);

// The MICS text: device names joined with "|".
std::string MICNAMES();
// The device whose name equals MICNAME exactly; -1 for the default device.
int32_t MICINDEX();

// Poll thread only.
bool OPENMIC();
void CLOSEMIC();
void DRAINMIC();

// With STATELOCK held: 0..32,768 at a position of the recording (of the file while one plays).
int32_t SAMPLEMAGNITUDE(int32_t position);
int32_t WINDOWPEAK(int32_t position);
std::vector<float> SEGMENTFLOATS(int32_t first, int32_t end);
// With STATELOCK held: one poll step of file playback and of the live segmenter. The segmenter
// answers the pass it asks for (PASSRUNNING then set), to be started once the lock is left.
void ADVANCEFILEPLAYBACK(int64_t now);
std::unique_ptr<TLivePass> LIVESEGMENTER();

// Starts the poll thread once per process (after the first successful model load).
void STARTPOLLTHREAD();

}  // namespace zrn::voice
