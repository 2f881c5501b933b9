// The microphone is opened, drained and closed by the poll thread alone. AUDIOLOCK (inside the
// input layer) and STATELOCK are never held together: a header's done bit is read without it.
#include "ext-speech/audio/microphone.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <mutex>
#include <utility>

#include "ext-speech/audio/audio_input.h"
#include "ext-speech/keys/push_to_talk.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/recognition/live_pass.h"
#include "ext-speech/recording.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Four blocks give the poll thread 200 ms to return a header before audio is lost.
constexpr int kHeaders = 4;
constexpr uint32_t kHeaderBytes = 1600;  // 800 samples, 50 ms
constexpr int32_t kRecordingCap = 9600000;  // 600 s
// Samples, 30 s at 16000 per second; the pre-roll below holds 0.5 s.
constexpr size_t kGrowth = 480000;
constexpr int32_t kPreroll = 8000;

// Owned by the poll thread; never destroyed.
struct Mic {
  // Null while no microphone is open; CLOSEMIC and DRAINMIC then return at once.
  AudioInHandle handle = nullptr;
  TAudioHeader headers[kHeaders];
  int16_t data[kHeaders][kHeaderBytes / 2] = {};
};

Mic& mic() {
  static Mic* m = new Mic;
  return *m;
}

// Call with STATELOCK held. Outside a recording the samples go into the pre-roll ring, where the
// newest overwrite the oldest. During one they are appended, except in file playback, where
// RECCOUNT is the playback position. A block that would pass the cap is dropped whole.
void append_block(const int16_t* samples, int32_t n, int32_t level) {
  VoiceState& s = VS();
  if (!s.RECORDING) {
    for (int32_t i = 0; i < n; ++i) {
      s.PREROLL[s.PREROLLPOS] = samples[i];
      s.PREROLLPOS = (s.PREROLLPOS + 1) % kPreroll;
      if (s.PREROLLFILL < kPreroll) ++s.PREROLLFILL;
    }
  } else if (!s.FILEPLAYBACK && static_cast<int64_t>(s.RECCOUNT) + n <= kRecordingCap) {
    const size_t needed = static_cast<size_t>(s.RECCOUNT) + static_cast<size_t>(n);
    // One step is enough, since a block has at most 800 samples.
    if (needed > s.RECBUF.size()) s.RECBUF.resize(s.RECBUF.size() + kGrowth);
    std::copy(samples, samples + n, s.RECBUF.begin() + s.RECCOUNT);
    s.RECCOUNT += n;
  }
  s.LEVELVALUE = level;
  if (s.RECORDING) s.PEAKLEVEL = std::max(s.PEAKLEVEL, level);
}

// Each cycle drains the microphone or tries to open it, decides under STATELOCK what is due, acts
// on that with the lock released, and finally checks whether the microphone needs reopening. It
// never returns.
void poll_thread(void*) {
  for (;;) {
    int64_t now = TICKS();
    bool open;
    {
      StateGuard lock(STATELOCK());
      open = VS().MICOPEN;
    }
    if (open) {
      EVENTWAIT(kEventHandle, 50);
      DRAINMIC();
    } else {
      bool due;
      {
        StateGuard lock(STATELOCK());
        due = now - VS().LASTOPENAT >= 2000;
        if (due) {
          // Noted before the attempt, so a failed open also waits 2 s for the next one. The
          // pre-roll is emptied because audio from before the gap must not join what follows it.
          VS().LASTOPENAT = now;
          VS().PREROLLFILL = 0;
          VS().PREROLLPOS = 0;
        }
      }
      if (due) OPENMIC();
      EVENTWAIT(0, 50);
    }
    now = TICKS();
    bool stop_due;
    bool announce_due;
    bool tap_expired;
    bool idle_reopen;
    std::unique_ptr<TLivePass> pass;
    {
      StateGuard lock(STATELOCK());
      VoiceState& s = VS();
      // Comes first because it sets STOPAT to now at the end of the file: LIVESEGMENTER then makes
      // no request, and stop_due is already true in this same cycle.
      if (s.FILEPLAYBACK) ADVANCEFILEPLAYBACK(now);
      if (s.LIVEON) pass = LIVESEGMENTER();
      stop_due = s.RECORDING && s.STOPAT != 0 && now >= s.STOPAT;
      announce_due = s.RECORDING && !s.RECANNOUNCED && s.PTTSTATE == 1 && now >= s.RECANNOUNCEAT;
      // Marked under the lock, so later cycles do not post the event again.
      if (announce_due) s.RECANNOUNCED = true;
      tap_expired = s.RECORDING && s.PTTSTATE == kPttTapped && now >= s.TAPDEADLINE;
    }
    if (pass) STARTLIVEPASS(std::move(pass));
    if (announce_due) POSTEVENT("VOICEREC");
    if (stop_due) {
      // Takes in the blocks that are already done, so the recording keeps its last audio; it has
      // to happen before finishing.
      if (mic().handle != nullptr) DRAINMIC();
      FINISHRECORDING();
    } else if (tap_expired) {
      CANCELFOR(kCancelShortTap);
    }
    {
      StateGuard lock(STATELOCK());
      VoiceState& s = VS();
      // More than 3 s without audio is treated like a request to reopen, since the capture loop
      // ends without notice when its device fails. A running recording is left alone.
      idle_reopen = s.MICOPEN && !s.RECORDING && (s.MICREOPEN || now - s.LASTAUDIOAT > 3000);
      if (idle_reopen) s.MICREOPEN = false;
    }
    if (idle_reopen) {
      CLOSEMIC();
      StateGuard lock(STATELOCK());
      VS().MICOPEN = false;
      // Zero makes the next open due without the 2 s pause.
      VS().LASTOPENAT = 0;
    }
  }
}

}  // namespace

int32_t LEVELOF(int32_t peak) {
  if (peak < 100) return 0;
  // Each factor of ten in amplitude is worth 40 points: a peak of 32768 gives 100, 3277 gives 60.
  // Peaks under 100 were answered above, which also keeps zero away from the logarithm.
  const double level = std::round(100.0 + 40.0 * std::log10(peak / 32768.0));
  return static_cast<int32_t>(std::clamp(level, 0.0, 100.0));
}

std::string MICNAMES() {
  std::string out;
  const std::vector<TMicInfo> devices = AUDIOINDEVICES();
  for (size_t i = 0; i < devices.size(); ++i) out += (i ? "|" : "") + devices[i].name;
  return out;
}

int32_t MICINDEX() {
  std::string wanted;
  {
    StateGuard lock(STATELOCK());
    wanted = VS().MICNAME;
  }
  // -1 selects the default device in AUDIOINOPEN; a chosen microphone that is not listed now ends
  // up there too.
  if (wanted.empty()) return -1;
  const std::vector<TMicInfo> devices = AUDIOINDEVICES();
  for (size_t i = 0; i < devices.size(); ++i) {
    if (devices[i].name == wanted) return static_cast<int32_t>(i);
  }
  return -1;
}

bool OPENMIC() {
  Mic& m = mic();
  // Comes before the capture thread starts, because that thread signals the event.
  EVENTCREATE();
  const TAudioFormat format;
  const int32_t status = AUDIOINOPEN(m.handle, MICINDEX(), format);
  if (status != 0) {
    m.handle = nullptr;
    {
      StateGuard lock(STATELOCK());
      VS().MICOPEN = false;
    }
    SETERROR("No microphone (" + decimal(status) + ")");
    return false;
  }
  // The headers are queued after the open, which empties the ring, and before the start, since
  // blocks that find no header are lost.
  for (int i = 0; i < kHeaders; ++i) {
    TAudioHeader& h = m.headers[i];
    h.data = m.data[i];
    h.buffer_length = kHeaderBytes;
    h.bytes_recorded = 0;
    h.flags.store(0);
    AUDIOINPREPARE(m.handle, &h);
    AUDIOINADDBUFFER(m.handle, &h);
  }
  AUDIOINSTART(m.handle);
  StateGuard lock(STATELOCK());
  VS().MICOPEN = true;
  // Restarts the 3 s silence check, so a newly opened microphone is not closed for its
  // predecessor's silence.
  VS().LASTAUDIOAT = TICKS();
  return true;
}

void CLOSEMIC() {
  Mic& m = mic();
  if (m.handle == nullptr) return;
  // Once this returns the capture thread has ended and no longer writes to the headers.
  AUDIOINSTOP(m.handle);
  for (TAudioHeader& h : m.headers) AUDIOINUNPREPARE(m.handle, &h);
  AUDIOINCLOSE(m.handle);
  m.handle = nullptr;
}

void DRAINMIC() {
  Mic& m = mic();
  if (m.handle == nullptr) return;
  for (int i = 0; i < kHeaders; ++i) {
    TAudioHeader& h = m.headers[i];
    if ((h.flags.load(std::memory_order_acquire) & kHeaderDone) == 0) continue;
    const int32_t n = static_cast<int32_t>(h.bytes_recorded / 2);
    int32_t peak = 0;
    // Widened to 32 bits first, so the magnitude of -32768 is 32768 and not an overflow.
    for (int32_t k = 0; k < n; ++k) peak = std::max(peak, std::abs(static_cast<int32_t>(h.data[k])));
    {
      StateGuard lock(STATELOCK());
      if (n > 0) VS().LASTAUDIOAT = TICKS();
      append_block(h.data, n, LEVELOF(peak));
    }
    // The bit is cleared before the header is queued; the other way round, a block delivered in
    // between would lose its done mark.
    h.flags.fetch_and(~kHeaderDone);
    AUDIOINADDBUFFER(m.handle, &h);
  }
}

// File samples are scaled to the 16-bit range, so thresholds apply alike to both sources.
// Positions outside the buffer count as silence. No lock is taken here; LIVESEGMENTER calls it
// with STATELOCK held by the poll thread.
int32_t SAMPLEMAGNITUDE(int32_t position) {
  const VoiceState& s = VS();
  if (position < 0) return 0;
  if (s.FILEPLAYBACK) {
    if (static_cast<size_t>(position) >= s.FILESAMPLES.size()) return 0;
    return static_cast<int32_t>(std::lround(std::fabs(s.FILESAMPLES[position]) * 32768.0));
  }
  if (static_cast<size_t>(position) >= s.RECBUF.size()) return 0;
  return std::abs(static_cast<int32_t>(s.RECBUF[position]));
}

int32_t WINDOWPEAK(int32_t position) {
  int32_t peak = 0;
  // 320 samples are 20 ms.
  for (int32_t i = position; i < position + 320; ++i) peak = std::max(peak, SAMPLEMAGNITUDE(i));
  return peak;
}

std::vector<float> SEGMENTFLOATS(int32_t first, int32_t end) {
  const VoiceState& s = VS();
  std::vector<float> out;
  if (first < 0 || first >= end) return out;
  if (s.FILEPLAYBACK) {
    // An end past the buffer is cut back to what exists, so the result can be shorter than asked
    // for, or empty.
    const size_t e = std::min(static_cast<size_t>(end), s.FILESAMPLES.size());
    if (static_cast<size_t>(first) < e) out.assign(s.FILESAMPLES.begin() + first, s.FILESAMPLES.begin() + e);
    return out;
  }
  const size_t e = std::min(static_cast<size_t>(end), s.RECBUF.size());
  for (size_t i = static_cast<size_t>(first); i < e; ++i) out.push_back(s.RECBUF[i] / 32768.0f);
  return out;
}

void ADVANCEFILEPLAYBACK(int64_t now) {
  VoiceState& s = VS();
  if (!s.FILEPLAYBACK || !s.RECORDING || s.STOPAT != 0) return;
  // 16 samples per millisecond: 250 ms after the start the position is 4000.
  const int64_t p = (now - s.FILESTART) * 16000 / 1000;
  const int64_t total = static_cast<int64_t>(s.FILESAMPLES.size());
  if (p < total) {
    s.RECCOUNT = static_cast<int32_t>(p);
  } else {
    s.RECCOUNT = static_cast<int32_t>(total);
    s.STOPAT = now;  // ends at the next cycle, without VOICEBUSY
  }
}

// Makes the next recognition request, or null when there is nothing to do. The request either
// closes the segment at a cut or covers the open segment so far. It changes the shared state, so
// STATELOCK must be held.
std::unique_ptr<TLivePass> LIVESEGMENTER() {
  VoiceState& s = VS();
  if (!s.LIVEON || !s.RECORDING || s.STOPAT != 0 || s.LIVEINTERVAL < 1) return nullptr;
  const int32_t len = s.RECCOUNT - s.SEGSTART;
  // Only samples that arrived since the last call are scanned; SEGPEAK carries the earlier ones.
  for (int32_t i = s.SCANPOS; i < s.RECCOUNT; ++i) s.SEGPEAK = std::max(s.SEGPEAK, SAMPLEMAGNITUDE(i));
  s.SCANPOS = s.RECCOUNT;
  if (s.CUTPOS == 0 && len >= s.CUTSEARCHAT) {
    // Speech counts as loud from 8 % of the segment's peak, but not below 131: a peak of 10000
    // gives 800, a peak of 1000 would give 80 and so gets 131.
    const int32_t t = std::max<int32_t>(131, static_cast<int32_t>(std::lround(s.SEGPEAK * 0.08)));
    bool loud = false;
    // Looks at the last 600 ms in 30 windows; a single loud one rules out a pause.
    for (int32_t w = s.RECCOUNT - 9600; w + 320 <= s.RECCOUNT; w += 320) {
      if (WINDOWPEAK(w) >= t) {
        loud = true;
        break;
      }
    }
    if (!loud) {
      // The middle of the quiet 600 ms, leaving 300 ms on either side of the cut.
      s.CUTPOS = s.RECCOUNT - 4800;
    } else if (len >= s.FORCECUTAT) {
      int32_t best = -1;
      int32_t best_peak = 0;
      // Without a pause, a segment that has grown too long is cut in the middle of the quietest 20
      // ms window of the last 3 s; among equals the earliest wins.
      for (int32_t w = s.RECCOUNT - 48000; w + 320 <= s.RECCOUNT; w += 320) {
        const int32_t peak = WINDOWPEAK(w);
        if (best < 0 || peak < best_peak) {
          best = w;
          best_peak = peak;
        }
      }
      s.CUTPOS = best < 0 ? s.RECCOUNT - 160 : best + 160;
    }
  }
  // One pass at a time. A cut found meanwhile stays in CUTPOS and is used by a later call.
  if (s.PASSRUNNING) return nullptr;
  auto request = std::make_unique<TLivePass>();
  if (s.CUTPOS >= 1) {
    request->SegmentEnd = true;
    request->Cut = s.CUTPOS;
    request->Samples = SEGMENTFLOATS(s.SEGSTART, s.CUTPOS);
    // Multiplied in 64 bits: at the 9600000-sample cap the product would not fit in 32.
    request->EndMs = static_cast<int32_t>(static_cast<int64_t>(s.CUTPOS) * 1000 / 16000);
  } else if (len >= s.NEXTPASSAT) {
    request->Samples = SEGMENTFLOATS(s.SEGSTART, s.RECCOUNT);
    request->EndMs = static_cast<int32_t>(static_cast<int64_t>(s.RECCOUNT) * 1000 / 16000);
    // The interval is in milliseconds: 500 asks for another 8000 samples before the next interim
    // pass.
    s.NEXTPASSAT = len + s.LIVEINTERVAL * 16;
  } else {
    return nullptr;
  }
  request->Generation = s.LIVEGEN;
  // Set under the same lock as the test above, before the pass starts, so the next cycle cannot
  // request a second one.
  s.PASSRUNNING = true;
  return request;
}

void STARTPOLLTHREAD() {
  static std::atomic<bool> started{false};
  // The exchange lets a single caller create the thread; if that fails, the flag is reset and a
  // later call may try again.
  if (started.exchange(true)) return;
  uint32_t id = 0;
  if (THREADCREATE(poll_thread, nullptr, id) == 0) started.store(false);
}

}  // namespace zrn::voice
