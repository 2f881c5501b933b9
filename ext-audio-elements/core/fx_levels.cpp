/*
 * A timer polls the level file and copies its levels into the polled elements. Each tick reads at
 * most one record, checks its size, mark and stamp, and applies the result to every polled
 * element, repainting those whose value changed. g_poll_slot holds the running timer, 0 meaning
 * none. The timer ends itself, and FxLevelStart must be called to have it run again.
 */
#include "ext-audio-elements/core/fx_levels.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_timers.h"

namespace zrn::fx {

namespace {

int32_t g_poll_slot = 0;

int64_t read_le64(const unsigned char* p) {
  uint64_t v = 0;
  // Starts at the highest byte, so the result does not depend on the machine's byte order.
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return static_cast<int64_t>(v);
}

int32_t read_le32(const unsigned char* p) {
  // Widening to unsigned first keeps a top byte of 128 or more from overflowing a signed shift.
  const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                     (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
  return static_cast<int32_t>(v);
}

// The stamp comes from a foreign file: any 64-bit value, so the difference is taken in 128 bits.
bool near_clock(int64_t stamp, std::optional<int64_t> now) {
  // A clock that could not be read matches no stamp; the other clock may still accept it.
  if (!now) return false;
  const __int128 d = static_cast<__int128>(stamp) - static_cast<__int128>(*now);
  return d >= -kFxLevelFreshMs && d <= kFxLevelFreshMs;
}

// At most the record's bytes of a regular file; a FIFO, a device or a link planted under the
// name is not read.
size_t read_record(unsigned char* out) {
  const int fd = ::open(FxLevelPath().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t got = 0;
  struct stat st {};
  // Checks the opened descriptor, not the path, so the file tested is the file read.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    // A read may return fewer bytes than asked or be interrupted, so it repeats until the record
    // is full or the file ends. A short count is refused later by FxLevelDecode.
    while (got < kFxLevelRecordBytes) {
      const ssize_t n = ::read(fd, out + got, kFxLevelRecordBytes - got);
      if (n > 0) {
        got += static_cast<size_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else {
        break;
      }
    }
  }
  ::close(fd);
  return got;
}

int32_t level_of(const TVu& e, const FxLevels& levels) {
  // G takes the left level and D the right; other channels take the louder one, so 30 and 70 give
  // 70.
  if (e.Channel == "G") return levels.left;
  if (e.Channel == "D") return levels.right;
  return std::max(levels.left, levels.right);
}

bool any_polled() {
  return std::any_of(FxElements.begin(), FxElements.end(),
                     [](const auto& e) { return FxIsPolled(*e); });
}

}  // namespace

bool FxIsPolled(const TVu& e) {
  return e.Auto && (e.AutoSource.empty() || e.AutoSource == "AUDIO");
}

// Offscreen this is false even while the timer runs, so SET can still write the value of a polled
// element.
bool FxLevelPolling() { return g_poll_slot != 0 && !FxOffscreen; }

void FxLevelStart() {
  if (g_poll_slot != 0 || FxDesignMode) return;
  // A timer that fails to start leaves 0 here, so a later call tries again.
  g_poll_slot = FxTimerStart(kFxLevelPollMs, FxLevelPoll, nullptr);
}

const std::string& FxLevelPath() {
  static const std::string path = "/tmp/zrnaudio70-lvl-" + std::to_string(::getpid());
  return path;
}

std::optional<int64_t> FxMillis(int clock_id) {
  struct timespec ts {};
  if (::clock_gettime(clock_id, &ts) != 0) return std::nullopt;
  // 5 s and 250999999 ns give 5250: the part below a millisecond is cut off.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::optional<FxLevels> FxLevelDecode(const unsigned char* bytes, size_t size,
                                      std::optional<int64_t> monotonic_ms,
                                      std::optional<int64_t> realtime_ms) {
  // The size is tested first, so memcmp and the reads below stay inside the record.
  if (size != kFxLevelRecordBytes || std::memcmp(bytes, "VLVL", 4) != 0) return std::nullopt;
  const int64_t stamp = read_le64(bytes + 4);
  // The stamp may be from either clock and up to 500 ms off in both directions: at clock 10500 a
  // stamp of 10000 passes and 9999 does not.
  if (!near_clock(stamp, monotonic_ms) && !near_clock(stamp, realtime_ms)) return std::nullopt;
  return FxLevels{std::clamp(read_le32(bytes + 12), 0, 100),
                  std::clamp(read_le32(bytes + 16), 0, 100)};
}

FxLevels FxLevelRead() {
  unsigned char record[kFxLevelRecordBytes];
  const size_t got = read_record(record);
  return FxLevelDecode(record, got, FxMillis(CLOCK_MONOTONIC), FxMillis(CLOCK_REALTIME))
      .value_or(FxLevels{});
}

bool FxLevelPoll(void*) {
  if (FxDesignMode || !any_polled()) {
    // Must be cleared before stopping, or FxLevelStart would take the ended timer for a running
    // one.
    g_poll_slot = 0;
    return false;
  }
  const FxLevels levels = FxLevelRead();
  for (const auto& e : FxElements) {
    if (!FxIsPolled(*e)) continue;
    const int32_t v = level_of(*e, levels);
    // Repaints only on a difference, and unlike user input posts no change event.
    if (v != e->Value) {
      e->Value = v;
      FxInvalidate(*e);
    }
  }
  return true;
}

}  // namespace zrn::fx
