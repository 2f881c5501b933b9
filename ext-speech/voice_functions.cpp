// The @VOICE function table. Every function runs with STATELOCK held by the entry point but FIT,
// which needs the main context: it takes ENGINELOCK itself, with no STATELOCK held.
#include <cstdlib>
#include <mutex>

#include "ext-speech/audio/audio_input.h"
#include "ext-speech/audio/microphone.h"
#include "ext-speech/desktop/desktop_calls.h"
#include "ext-speech/engine/model_loader.h"
#include "ext-speech/keys/key_commands.h"
#include "ext-speech/recognition/live_pass.h"
#include "ext-speech/voice_commands.h"
#include "ext-speech/voice_state.h"
#include "support/ascii.h"

namespace zrn::voice {
namespace {

using Handler = void (*)(ArgReader&, std::string&);

// False is an empty string, not "0", so callers must test for empty text.
std::string flag(bool b) { return b ? "1" : ""; }

// This and the other plain readers use VS() without locking, because voice_function holds
// STATELOCK around each row whose needs_engine is false.
void fn_status(ArgReader&, std::string& r) { r = VS().STATUSTEXT; }
// Only mode 1 reads as CMD; any other value is reported as TALK.
void fn_mode(ArgReader&, std::string& r) { r = VS().RECMODE == 1 ? "CMD" : "TALK"; }
void fn_level(ArgReader&, std::string& r) { r = decimal(VS().LEVELVALUE); }
void fn_text(ArgReader&, std::string& r) { r = VS().RESULTTEXTOUT; }
void fn_lang(ArgReader&, std::string& r) { r = VS().RESULTLANG; }
void fn_ms(ArgReader&, std::string& r) { r = decimal(VS().RESULTMS); }
void fn_audioms(ArgReader&, std::string& r) { r = decimal(VS().RESULTAUDIOMS); }
// Turns the sample count into milliseconds: 24000 samples give 1500. The count is widened to 64
// bits first, since a 32-bit product would overflow after about 134 seconds of audio.
void fn_recms(ArgReader&, std::string& r) {
  r = decimal(static_cast<int64_t>(VS().RECCOUNT) * 1000 / 16000);
}
void fn_device(ArgReader&, std::string& r) { r = VS().DEVICENAME; }
void fn_gpu(ArgReader&, std::string& r) { r = VS().GPUNAME; }
void fn_engine(ArgReader&, std::string& r) { r = VS().ENGINEDIR; }
// Reading does not clear the text. It stays until the next VOICE command empties it or another
// error, possibly from a worker thread, replaces it.
void fn_error(ArgReader&, std::string& r) { r = VS().ERRORTEXT; }
void fn_peak(ArgReader&, std::string& r) { r = decimal(VS().PEAKLEVEL); }
void fn_kept(ArgReader&, std::string& r) { r = VS().KEPTNAME; }
void fn_promptkept(ArgReader&, std::string& r) { r = decimal(VS().PROMPTKEPT); }
void fn_prompttotal(ArgReader&, std::string& r) { r = decimal(VS().PROMPTTOTAL); }
// Command mode reports 0 whatever FIXEDCOUNT still holds from an earlier dictation.
void fn_fixed(ArgReader&, std::string& r) { r = decimal(VS().RECMODE == 1 ? 0 : VS().FIXEDCOUNT); }
// The stored flag has the opposite sense: "1" means the last typing lost no keys. It is also the
// answer before any typing, as TYPEINCOMPLETE starts false.
void fn_typed(ArgReader&, std::string& r) { r = flag(!VS().TYPEINCOMPLETE); }
void fn_lexicon(ArgReader&, std::string& r) { r = decimal(VS().LEXICONWORDS); }
void fn_stable(ArgReader&, std::string& r) { r = VS().STABLETEXT; }
void fn_unstable(ArgReader&, std::string& r) { r = VS().UNSTABLETEXT; }
void fn_livetail(ArgReader&, std::string& r) { r = LIVETAIL(); }
void fn_livetext(ArgReader&, std::string& r) { r = VS().LIVETYPED; }
void fn_passms(ArgReader&, std::string& r) { r = decimal(VS().PASSMS); }
void fn_passcost(ArgReader&, std::string& r) { r = decimal(VS().PASSCOST); }
void fn_back(ArgReader&, std::string& r) { r = decimal(VS().BACKCOUNT); }
void fn_casefix(ArgReader&, std::string& r) { r = decimal(VS().FIXEDPLACES); }
// Runs without STATELOCK, unlike the other rows, so any use of VS() added here would have to take
// the lock itself.
void fn_fit(ArgReader& a, std::string& r) { r = FITFUNCTION(a.next()); }
// Consumes its argument and answers with an empty string whatever was asked.
void fn_elevated(ArgReader& a, std::string& r) {
  a.next();
  r.clear();
}
void fn_mics(ArgReader&, std::string& r) { r = MICNAMES(); }
void fn_micaccess(ArgReader&, std::string& r) { r = decimal(MICAUTHSTATUS()); }

// The needs_engine flag decides the locking: voice_function reads it through FUNCTIONNEEDSENGINE
// before the call and takes STATELOCK only when it is false.
struct Function {
  const char* name;
  Handler run;
  bool needs_engine;
};

// A new row must have an upper-case name. Set its flag to true only for a handler that waits for
// ENGINELOCK, since waiting for that lock with STATELOCK held could deadlock against a thread that
// takes them in the other order.
constexpr Function kFunctions[] = {
    {"STATUS", fn_status, false},     {"MODE", fn_mode, false},
    {"LEVEL", fn_level, false},       {"TEXT", fn_text, false},
    {"LANG", fn_lang, false},         {"MS", fn_ms, false},
    {"AUDIOMS", fn_audioms, false},   {"RECMS", fn_recms, false},
    {"DEVICE", fn_device, false},     {"GPU", fn_gpu, false},
    {"ENGINE", fn_engine, false},     {"ERROR", fn_error, false},
    {"MICS", fn_mics, false},        {"PEAK", fn_peak, false},
    {"KEPT", fn_kept, false},         {"PROMPTKEPT", fn_promptkept, false},
    {"PROMPTTOTAL", fn_prompttotal, false}, {"FIXED", fn_fixed, false},
    {"TYPED", fn_typed, false},       {"LEXICON", fn_lexicon, false},
    {"STABLE", fn_stable, false},     {"UNSTABLE", fn_unstable, false},
    {"LIVETAIL", fn_livetail, false}, {"LIVETEXT", fn_livetext, false},
    {"PASSMS", fn_passms, false},     {"PASSCOST", fn_passcost, false},
    {"BACK", fn_back, false},         {"CASEFIX", fn_casefix, false},
    {"MONITOR", fn_monitor, false},   {"WINRECT", fn_winrect, false},
    {"FIT", fn_fit, true},            {"ELEVATED", fn_elevated, false},
    {"WINDOW", fn_window, false},     {"FRONT", fn_front, false},
    {"ACCESS", ACCESSFUNCTION, false},      {"MICACCESS", fn_micaccess, false},
    {"SYSLANG", fn_syslang, false},
};

// The pointer refers to the constant table, so it stays valid and is not to be freed; it is null
// when no row matches exactly.
const Function* find_function(const std::string& name) {
  for (const Function& row : kFunctions) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

}  // namespace

// Unknown names answer false, so voice_function takes STATELOCK and then learns from RUNFUNCTION
// that the name does not exist. KEYDOWN has no row either, so it too runs with the lock held.
bool FUNCTIONNEEDSENGINE(const std::string& name) {
  const Function* f = find_function(name);
  return f != nullptr && f->needs_engine;
}

bool RUNFUNCTION(const std::string& name, ArgReader& args, std::string& result) {
  // KEYDOWN also answers 13 for a key name that is not a key.
  if (name == "KEYDOWN") return KEYDOWNFUNCTION(args, result);
  const Function* f = find_function(name);
  if (f == nullptr) return false;
  f->run(args, result);
  return true;
}

}  // namespace zrn::voice
