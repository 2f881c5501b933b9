// Recording state, all under STATELOCK; events are posted after the lock is left.
#include "ext-speech/recording.h"

#include <algorithm>
#include <mutex>

#include "ext-speech/audio/wav_reader.h"
#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/recognition/final_recognition.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

using StateGuard = std::lock_guard<std::recursive_mutex>;

namespace {

constexpr size_t kGrowth = 480000;  // 30 s
// Length of the pre-roll ring, half a second at 16 kHz.
constexpr int32_t kPreroll = 8000;

}  // namespace

// Raising LIVEGEN makes a pass still running for an earlier recording drop its result. Live passes
// run only for trigger 0 and a positive LIVEINTERVAL.
void RESETLIVESTATE(int32_t trigger) {
  VoiceState& s = VS();
  ++s.LIVEGEN;
  s.LIVEON = s.LIVEINTERVAL > 0 && trigger == 0;
  s.SEGSTART = 0;
  s.CUTPOS = 0;
  s.SEGPEAK = 0;
  s.SCANPOS = 0;
  s.NEXTPASSAT = s.LIVEINTERVAL * 16;
  s.CONFIRMEDTEXT.clear();
  s.STABLETEXT.clear();
  s.UNSTABLETEXT.clear();
  s.PASSHISTORY.clear();
  s.STABLEWORDS.clear();
  s.PASSMS = 0;
  s.PASSCOST = 0;
  s.PASSCOUNT = 0;
  s.LIVETYPED.clear();
  s.CANCELREASON.clear();
  s.FIRSTTYPEDAT = 0;
  s.SUSPENDCOUNT = 0;
  s.SUSPENDTEXT.clear();
  s.CURSORPROG.clear();
  s.BACKCOUNT = 0;
}

bool STARTRECORDING(int32_t trigger, bool quiet) {
  bool mic_open;
  {
    // Read in a block of its own so that VOICENOMIC is posted with the lock left.
    StateGuard lock(STATELOCK());
    mic_open = VS().MICOPEN;
  }
  if (!mic_open) {
    POSTEVENT("VOICENOMIC");
    return false;
  }
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    if (s.STATUSTEXT != "READY") return false;
    // The buffer only grows here, so a later recording reuses the space of a longer one.
    if (s.RECBUF.size() < kGrowth) s.RECBUF.resize(kGrowth);
    // The pre-roll, oldest first.
    int32_t from = s.PREROLLPOS - s.PREROLLFILL;
    // PREROLLPOS is the next write position, so the oldest sample lies PREROLLFILL before it. With
    // position 3000 and a full ring, 3000 - 8000 + 8000 gives 3000; the copy then wraps at the
    // ring's end.
    if (from < 0) from += kPreroll;
    for (int32_t i = 0; i < s.PREROLLFILL; ++i) s.RECBUF[i] = s.PREROLL[(from + i) % kPreroll];
    s.RECCOUNT = s.PREROLLFILL;
    s.RECFROMFILE = false;
    s.PEAKLEVEL = 0;
    s.RECORDING = true;
    s.RECMODE = trigger;
    s.STOPAT = 0;
    // A quiet start posts no VOICEREC, and while RECANNOUNCED stays false a cancel is silent as
    // well.
    s.RECANNOUNCED = !quiet;
    s.RECANNOUNCEAT = TICKS() + 150;
    RESETLIVESTATE(trigger);
    s.STATUSTEXT = "RECORDING";
  }
  if (!quiet) POSTEVENT("VOICEREC");
  return true;
}

void PLAYFILE() {
  StateGuard lock(STATELOCK());
  VoiceState& s = VS();
  // The copy lets FINISHRECORDING put the whole file back into FLOATBUF for the final recognition.
  s.FILESAMPLES = s.FLOATBUF;
  s.RECCOUNT = 0;
  s.PEAKLEVEL = 0;
  s.RECFROMFILE = true;
  s.RECORDING = true;
  s.RECANNOUNCED = true;
  s.STOPAT = 0;
  s.FILEPLAYBACK = true;
  s.PTTSTATE = 0;
  RESETLIVESTATE(s.RECMODE);
  s.FILESTART = TICKS();
  s.STATUSTEXT = "RECORDING";
}

// Only sets the deadline; FINISHRECORDING ends the recording later. A second call during the 300
// ms does not move the deadline.
void STOPRECORDING() {
  bool busy = false;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    if (s.RECORDING && s.STOPAT == 0) {
      s.STOPAT = TICKS() + 300;
      busy = true;
    }
    s.PTTSTATE = 0;
  }
  if (busy) POSTEVENT("VOICEBUSY");
}

void CANCELRECORDING() {
  bool announce = false;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    const bool running = s.RECORDING;
    announce = running && s.RECANNOUNCED;
    // The status changes only if a recording was running, so a cancel at another time leaves it as
    // it is.
    if (running) s.STATUSTEXT = "READY";
    s.RECORDING = false;
    s.PTTSTATE = 0;
    s.STOPAT = 0;
    s.LEVELVALUE = 0;
    ++s.LIVEGEN;
    s.LIVEON = false;
    s.FILEPLAYBACK = false;
  }
  if (announce) POSTEVENT("VOICECANCEL");
}

void FINISHRECORDING() {
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    s.RECORDING = false;
    s.STOPAT = 0;
    s.LEVELVALUE = 0;
    s.SKIPSAMPLES = 0;
    s.SKIPTEXT.clear();
    // Without a separate live context, the confirmed text need not be recognised again: the
    // samples before SEGSTART are skipped and their text is kept in SKIPTEXT. This has to be read
    // before LIVEON is cleared below.
    if (s.LIVEON && ENGINE().LIVECONTEXT == nullptr && s.SEGSTART > 0 &&
        !s.CONFIRMEDTEXT.empty()) {
      s.SKIPSAMPLES = s.SEGSTART;
      s.SKIPTEXT = s.CONFIRMEDTEXT;
    }
    ++s.LIVEGEN;
    s.LIVEON = false;
    if (s.FILEPLAYBACK) {
      s.FILEPLAYBACK = false;
      s.FLOATBUF = s.FILESAMPLES;
      s.KEEPSAMPLES.clear();
    } else {
      const size_t count = std::min(static_cast<size_t>(s.RECCOUNT), s.RECBUF.size());
      s.FLOATBUF.resize(count);
      // Scales 16-bit samples to the range from -1 up to just below 1.
      for (size_t i = 0; i < count; ++i) s.FLOATBUF[i] = s.RECBUF[i] / 32768.0f;
      if (!s.TESTWAVPATH.empty()) READWAV(s.TESTWAVPATH);
      if (!s.KEEPFOLDER.empty()) {
        s.KEEPSAMPLES.assign(s.RECBUF.begin(), s.RECBUF.begin() + static_cast<ptrdiff_t>(count));
      }
    }
    if (s.SKIPSAMPLES > 0) {
      // With 80000 samples and a cut at 48000, the last 32000 go to the final recognition. If
      // nothing would be left, the skip is given up together with its text, or the same words
      // would come twice.
      if (s.FLOATBUF.size() > static_cast<size_t>(s.SKIPSAMPLES)) {
        s.FLOATBUF.erase(s.FLOATBUF.begin(), s.FLOATBUF.begin() + s.SKIPSAMPLES);
      } else {
        s.SKIPSAMPLES = 0;
        s.SKIPTEXT.clear();
      }
    }
  }
  // Called after the block has released STATELOCK, once FLOATBUF and the skip values are complete.
  STARTFINAL();
  StateGuard lock(STATELOCK());
  VS().MICREOPEN = true;
}

}  // namespace zrn::voice
