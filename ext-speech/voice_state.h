// State the speech extension shares between the host's calls and its worker threads, the three
// locks, and the helpers every part uses to report: errors, status, events and the log file.
//
// Everything here lives in heap objects that are never destroyed: worker threads never stop, so
// nothing they touch may be torn down by static destructors at process exit.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ext/ext_interface.h"
#include "ext-speech/keys/key_trigger.h"

namespace zrn::voice {

// Settings, status, results, recording and dictation state: guarded by STATELOCK.
struct VoiceState {
  ExtPostEventProc EVENTPROC = nullptr;
  std::string STATUSTEXT = "NOMODEL";
  std::string ERRORTEXT;
  std::string LANGSETTING = "auto";
  std::string TALKPROMPT;
  std::string CMDPROMPT;
  std::string MODELPATH;
  std::string ENGINEDIR;
  bool WANTGPU = false;
  std::string GPUNAME;            // the GPU the loader chose; "" when none
  std::string DEVICENAME = "CPU"; // what the main model runs on
  std::string VADPATH;            // voice-activity model; "" when not found
  std::string LIVEMODELPATH;
  std::string KEEPFOLDER;
  std::string LIVELOGPATH;
  std::string TESTWAVPATH;
  bool NODELIVER = false;

  // Recording (written by the capture code).
  std::vector<int16_t> RECBUF;
  int32_t RECCOUNT = 0;
  int32_t RECMODE = 0;
  bool RECORDING = false;
  bool RECANNOUNCED = false;
  int64_t STOPAT = 0;
  int32_t LEVELVALUE = 0;
  int32_t PEAKLEVEL = 0;
  bool MICOPEN = false;
  bool MICREOPEN = false;
  bool ASKMICALLOWED = false;
  std::string MICNAME;
  std::vector<int16_t> PREROLL = std::vector<int16_t>(8000);
  int32_t PREROLLPOS = 0;
  int32_t PREROLLFILL = 0;
  int64_t RECANNOUNCEAT = 0;
  int64_t LASTAUDIOAT = 0;
  int64_t LASTOPENAT = 0;
  std::vector<float> FLOATBUF;
  bool NOSPEECH = false;
  std::vector<int16_t> KEEPSAMPLES;
  int32_t KEEPINDEX = 0;
  bool FILEPLAYBACK = false;
  std::vector<float> FILESAMPLES;
  int64_t FILESTART = 0;
  // The last recording was a file played as a live recording: its samples are FILESAMPLES,
  // not RECBUF.
  bool RECFROMFILE = false;
  int32_t PTTSTATE = 0;
  std::string CANCELREASON;

  // User activity during dictation (stamped by the keyboard watcher) and the tick of the first
  // live typing (set by typing): a user key or click after it blocks erasing at the end.
  int64_t USERKEYAT = 0;
  int32_t USERKEY = 0;  // -1: the desktop refused typed keys
  int64_t USERCLICKAT = 0;
  int64_t FIRSTTYPEDAT = 0;

  // Live dictation settings (STREAM) and state.
  int32_t LIVEINTERVAL = 0;
  int32_t AGREEPASSES = 3;
  int32_t CUTSEARCHAT = 240000;
  int32_t FORCECUTAT = 400000;
  uint32_t LIVEGEN = 0;
  bool LIVEON = false;
  bool PASSRUNNING = false;
  int32_t SEGSTART = 0;
  int32_t NEXTPASSAT = 0;
  int32_t CUTPOS = 0;
  int32_t SEGPEAK = 0;
  int32_t SCANPOS = 0;
  std::string CONFIRMEDTEXT;
  int32_t SKIPSAMPLES = 0;
  std::string SKIPTEXT;

  // Results of the last final recognition, live passes and typing.
  std::string RESULTTEXTOUT;   // TEXT
  std::string RESULTLANG;      // LANG
  int64_t RESULTMS = 0;        // MS
  int64_t RESULTAUDIOMS = 0;   // AUDIOMS
  std::string KEPTNAME;        // KEPT
  int32_t PROMPTKEPT = 0;
  int32_t PROMPTTOTAL = 0;
  int32_t FIXEDCOUNT = 0;
  int32_t LEXICONWORDS = 0;
  std::string STABLETEXT;
  std::string UNSTABLETEXT;
  std::string LIVETYPED;
  int64_t PASSMS = 0;
  int64_t PASSCOST = 0;
  int32_t BACKCOUNT = 0;

  // Typing into other applications. TYPEINCOMPLETE: the last typing lost keys (TYPED);
  // FIXEDPLACES: places of the last in-place correction (CASEFIX); MODSRELEASED: modifier bits
  // found held and released while erasing. SUSPENDCOUNT, SUSPENDTEXT (live typing stopped
  // because the start of the text changed) and CURSORPROG (where the cursor was after live
  // typing) are reset at each recording start and written to the live log. PASSCOUNT: live
  // passes of the dictation, counted by the live passes (below).
  bool TYPEINCOMPLETE = false;
  int32_t FIXEDPLACES = 0;
  uint32_t MODSRELEASED = 0;
  int32_t SUSPENDCOUNT = 0;
  std::string SUSPENDTEXT;
  std::string CURSORPROG;

  // Live passes of the current segment (STABLETEXT, UNSTABLETEXT, PASSMS and PASSCOST above are
  // theirs too).
  std::vector<std::vector<std::string>> PASSHISTORY;  // newest last, at most AGREEPASSES
  std::vector<std::string> STABLEWORDS;
  int32_t PASSCOUNT = 0;  // passes merged since the recording started

  // Push-to-talk triggers (0 talk, 1 command), the hotkey and the push-to-talk timing.
  TTrigger TRIGGERKEYS[2];
  std::string HOTKEYEVENT;
  int32_t HOTKEYVK = 0;
  uint32_t HOTKEYMODS = 0;
  int64_t PRESSAT = 0;
  int64_t TAPDEADLINE = 0;
};

// Settings fixed at library start-up (environment); read without a lock.
struct VoiceEnv {
  std::string LOGPATH;  // SONVEX_LOG; empty = no log
};

VoiceState& VS();
const VoiceEnv& VENV();
std::recursive_mutex& STATELOCK();
std::recursive_mutex& ENGINELOCK();

// Library start-up: reads the environment and creates the shared objects. Idempotent.
void VOICEINIT();

// Sets ERRORTEXT under STATELOCK. When called on a thread that is inside a host call, that call
// also counts as failed: worker threads write ERRORTEXT at any time, so the host call's outcome
// cannot be read back from the shared text.
void SETERROR(const std::string& text);
void SETSTATUS(const std::string& text);
std::string GETSTATUS();

// Hands an event name to the host. Call it with no lock held.
void POSTEVENT(const std::string& name);

// Appends `text` unchanged to the SONVEX_LOG file (created with mode 0600).
void LOGLINE(const std::string& text);

// The calling thread's failure flag while it runs a host call (see SETERROR).
class CallFailureScope {
 public:
  CallFailureScope();
  ~CallFailureScope();
  CallFailureScope(const CallFailureScope&) = delete;
  CallFailureScope& operator=(const CallFailureScope&) = delete;
  bool failed() const { return m_failed; }

 private:
  bool m_failed = false;
  bool* m_outer = nullptr;
};

}  // namespace zrn::voice
