// Start, stop and cancel of a recording, as far as they do not need the microphone itself.
#include "ext-speech/recording.h"

#include <mutex>

#include "ext-speech/os/os_threads.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

using StateGuard = std::lock_guard<std::recursive_mutex>;

bool STARTRECORDING(int32_t trigger, bool quiet) {
  bool mic_open;
  {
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
    s.RECCOUNT = 0;
    s.PEAKLEVEL = 0;
    s.RECORDING = true;
    s.RECMODE = trigger;
    s.STOPAT = 0;
    s.RECANNOUNCED = !quiet;
    ++s.LIVEGEN;
    s.LIVEON = s.LIVEINTERVAL > 0 && trigger == 0;
    s.CANCELREASON.clear();
    s.STATUSTEXT = "RECORDING";
  }
  if (!quiet) POSTEVENT("VOICEREC");
  return true;
}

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

}  // namespace zrn::voice
