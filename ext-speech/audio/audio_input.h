// The audio input layer: a wave-in style interface (open with a format, queue buffer headers,
// get them back filled and marked done, start, stop, close) over ALSA capture. A capture thread
// reads 50 ms at a time, paced to real time (devices such as null or file answer at once), and
// hands each block to the oldest queued header, then signals the wake-up event.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

struct TAudioFormat {
  uint16_t format_tag = 1;  // integer PCM
  uint16_t channels = 1;
  uint32_t samples_per_second = 16000;
  uint32_t bytes_per_second = 32000;
  uint16_t block_align = 2;
  uint16_t bits_per_sample = 16;
};

inline constexpr uint32_t kHeaderDone = 1;

struct TAudioHeader {
  int16_t* data = nullptr;
  uint32_t buffer_length = 0;   // bytes
  uint32_t bytes_recorded = 0;  // written by the layer before the done bit
  std::atomic<uint32_t> flags{0};
};

struct TMicInfo {
  std::string name;  // for scripts: never holds ",", ";" or "|"
  std::string uid;   // what ALSA opens
};

using AudioInHandle = void*;

std::vector<TMicInfo> AUDIOINDEVICES();
int32_t AUDIOINCOUNT();
std::string AUDIOINNAME(int32_t index);

// No consent step exists on this system: always 3 (authorised).
int32_t MICAUTHSTATUS();

// 0 and the handle, or the positive error number of the ALSA failure.
int32_t AUDIOINOPEN(AudioInHandle& handle, int32_t device, const TAudioFormat& format);
int32_t AUDIOINPREPARE(AudioInHandle handle, TAudioHeader* header);
int32_t AUDIOINUNPREPARE(AudioInHandle handle, TAudioHeader* header);
// The header waits in the ring (at most 16) until audio arrives.
int32_t AUDIOINADDBUFFER(AudioInHandle handle, TAudioHeader* header);
// Starts the capture thread; 1 when nothing is open.
int32_t AUDIOINSTART(AudioInHandle handle);
int32_t AUDIOINSTOP(AudioInHandle handle);
int32_t AUDIOINCLOSE(AudioInHandle handle);

// A device name as scripts see it: ",", ";" and "|" become blanks.
std::string mic_display_name(const std::string& name);

}  // namespace zrn::voice
