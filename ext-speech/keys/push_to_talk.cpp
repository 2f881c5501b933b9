// The machine's fields are read and changed under STATELOCK; the recording operations and the
// events run outside it.
#include "ext-speech/keys/push_to_talk.h"

#include <mutex>

#include "ext-speech/keys/key_environment.h"
#include "ext-speech/recording.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

void press_idle(int32_t trigger) {
  bool quiet;
  {
    StateGuard lock(STATELOCK());
    quiet = VS().TRIGGERKEYS[trigger].modOnly;
  }
  // A lone modifier is often the start of a shortcut: announce it only once it is held a while.
  if (!STARTRECORDING(trigger, quiet)) return;
  StateGuard lock(STATELOCK());
  VS().PTTSTATE = kPttHeld;
  VS().PRESSAT = KEYNOW();
}

void press_tapped(int32_t trigger) {
  bool announce = false;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    if (trigger != s.RECMODE) return;
    s.PTTSTATE = kPttLocked;
    announce = !s.RECANNOUNCED;
    s.RECANNOUNCED = true;
  }
  if (announce) POSTEVENT("VOICEREC");
  POSTEVENT("VOICELOCK");
}

}  // namespace

void PTTPRESS(int32_t trigger) {
  int32_t state;
  {
    StateGuard lock(STATELOCK());
    state = VS().PTTSTATE;
  }
  switch (state) {
    case kPttIdle: press_idle(trigger); break;
    case kPttTapped: press_tapped(trigger); break;
    case kPttLocked: STOPRECORDING(); break;
    default: break;  // held: a second trigger changes nothing
  }
}

void PTTRELEASE(int32_t trigger) {
  bool stop = false;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    if (s.PTTSTATE != kPttHeld || trigger != s.RECMODE) return;
    const int64_t now = KEYNOW();
    if (now - s.PRESSAT >= kHoldMs) {
      stop = true;
    } else {
      s.PTTSTATE = kPttTapped;
      s.TAPDEADLINE = now + kTapWindowMs;
    }
  }
  if (stop) STOPRECORDING();
}

void SETTRIGGERHELD(int32_t trigger, bool held) {
  StateGuard lock(STATELOCK());
  VS().TRIGGERKEYS[trigger].held = held;
}

void CANCELFOR(const char* reason) {
  {
    StateGuard lock(STATELOCK());
    VS().CANCELREASON = reason;
  }
  CANCELRECORDING();
}

}  // namespace zrn::voice
