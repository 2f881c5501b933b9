// The VOICE sub-command table. Mechanisms that live elsewhere (capture, keys, typing, the
// desktop) answer here as they do in their current state.
#include "ext-speech/voice_commands.h"

#include <algorithm>
#include <mutex>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/engine/model_loader.h"
#include "ext-speech/audio/wav_reader.h"
#include "ext-speech/desktop/desktop_calls.h"
#include "ext-speech/keys/key_commands.h"
#include "ext-speech/keys/keyboard_thread.h"
#include "ext-speech/recognition/final_recognition.h"
#include "ext-speech/recording.h"
#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/typing/typing_commands.h"
#include "ext-speech/voice_state.h"
#include "support/ascii.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;
using Handler = void (*)(CommandCall&);

// Converts the seconds given to STREAM into sample counts: 15 seconds become 240000 samples, the
// same figure as the default of CUTSEARCHAT.
constexpr int32_t kSamplesPerSecond = 16000;

// Builds the shared refusal text of START, REDO and FILE, for example "Not ready (LOADING)".
std::string not_ready(const std::string& status) { return "Not ready (" + status + ")"; }

// Empties the text that the LIVETEXT function returns. It takes STATELOCK itself, so callers need
// not hold it.
void clear_live_typed() {
  StateGuard lock(STATELOCK());
  VS().LIVETYPED.clear();
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

void cmd_load(CommandCall& c) {
  const std::string model = c.args.next_trimmed();
  const std::string folder = c.args.next_trimmed();
  const std::string device = c.args.next_upper();
  if (model.empty()) {
    c.result = kStatusMissingParameter;
    return;
  }
  // The status tested is the copy taken when the call began. A load, a recording or a busy engine
  // refuses the new model before any setting has been touched.
  if (c.status == "LOADING" || c.status == "RECORDING" || c.status == "BUSY") {
    SETERROR("Busy (" + c.status + ")");
    return;
  }
  {
    // The settings and LOADING are written together before the loader starts, so it finds the new
    // values, and LOADING cannot overwrite a status that the loader sets later.
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    s.MODELPATH = model;
    // The engine library stays for the life of the process, and with it its folder.
    if (!ENGINE().library_loaded.load()) s.ENGINEDIR = folder;
    // Only the word GPU, in any letter case, asks for the GPU; a missing or different word asks
    // for the CPU.
    s.WANTGPU = device == "GPU";
    s.STATUSTEXT = "LOADING";
  }
  // If the loader cannot start, the status has to leave LOADING, or the busy test above would
  // refuse each later LOAD. SETERROR also makes this host call return kStatusFailed.
  if (!STARTMODELLOADER()) {
    SETSTATUS("NOMODEL");
    SETERROR("Cannot create the loading thread");
  }
}

void cmd_language(CommandCall& c) {
  const std::string lang = c.args.next_lower();
  StateGuard lock(STATELOCK());
  VS().LANGSETTING = lang.empty() ? "auto" : lang;
}

// An empty text is accepted and clears the prompt; cmd_cprompt does the same for the command
// prompt.
void cmd_prompt(CommandCall& c) {
  const std::string text = c.args.next_trimmed();
  StateGuard lock(STATELOCK());
  VS().TALKPROMPT = text;
}

void cmd_cprompt(CommandCall& c) {
  const std::string text = c.args.next_trimmed();
  StateGuard lock(STATELOCK());
  VS().CMDPROMPT = text;
}

void cmd_lexicon(CommandCall& c) {
  LOADLEXICON(c.args.next());
}

// An empty folder is a valid value: it stops REDO from copying samples into KEEPSAMPLES.
void cmd_keep(CommandCall& c) {
  const std::string folder = c.args.next_trimmed();
  StateGuard lock(STATELOCK());
  VS().KEEPFOLDER = folder;
}

void cmd_mic(CommandCall& c) {
  const std::string name = c.args.next_trimmed();
  StateGuard lock(STATELOCK());
  VS().MICNAME = name;
  // Set under the same lock as the name, so a thread that sees the reopen request under STATELOCK
  // also sees the microphone it is meant for.
  VS().MICREOPEN = true;
}

void cmd_start(CommandCall& c) {
  if (c.status != "READY") {
    SETERROR(not_ready(c.status));
    return;
  }
  // The push-to-talk state changes and the event goes out only once recording has really started.
  // The inner block ends before POSTEVENT because events must be posted with no lock held.
  if (STARTRECORDING(0, false)) {
    {
      StateGuard lock(STATELOCK());
      VS().PTTSTATE = 3;
    }
    POSTEVENT("VOICELOCK");
  }
}

void cmd_stop(CommandCall& c) {
  if (c.status != "RECORDING") {
    SETERROR("Not recording");
    return;
  }
  STOPRECORDING();
}

void cmd_cancel(CommandCall&) {
  {
    // The reason is stored before CANCELRECORDING runs, so that it is already in place for the
    // cancellation. Unlike STOP, this command does not test the status first.
    StateGuard lock(STATELOCK());
    VS().CANCELREASON = "croix de la pastille, menu ou reglages";
  }
  CANCELRECORDING();
}

// Recognizes the last recording again from the samples still in memory. They are copied into
// FLOATBUF under STATELOCK, then STARTFINAL is called with the lock released. KEEP leaves
// LIVETYPED as it is.
void cmd_redo(CommandCall& c) {
  const bool keep = c.args.next_upper() == "KEEP";
  if (c.status != "READY") {
    SETERROR(not_ready(c.status));
    return;
  }
  if (!keep) clear_live_typed();
  size_t count;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    // Only samples really held: after a file played as a live recording they are the file's
    // (RECBUF was never filled to RECCOUNT), and the file is not kept, as with FILE.
    const size_t wanted = s.RECCOUNT > 0 ? static_cast<size_t>(s.RECCOUNT) : 0;
    if (s.RECFROMFILE) {
      count = std::min(wanted, s.FILESAMPLES.size());
      s.FLOATBUF.assign(s.FILESAMPLES.begin(), s.FILESAMPLES.begin() + count);
      s.KEEPSAMPLES.clear();
    } else {
      // The smaller of the two counts keeps the copy inside the buffer: a RECCOUNT of 48000 with
      // 40000 samples held gives 40000.
      count = std::min(wanted, s.RECBUF.size());
      s.FLOATBUF.resize(count);
      // Scales 16-bit samples to the range from -1.0 up to just under 1.0: -32768 becomes -1.0 and
      // 16384 becomes 0.5.
      for (size_t i = 0; i < count; ++i) s.FLOATBUF[i] = s.RECBUF[i] / 32768.0f;
      if (!s.KEEPFOLDER.empty()) {
        s.KEEPSAMPLES.assign(s.RECBUF.begin(), s.RECBUF.begin() + count);
      }
    }
  }
  // 8000 samples are half a second at 16000 per second; anything shorter is refused.
  if (count < 8000) {
    SETERROR("Nothing to recognize again");
    return;
  }
  LOGLINE("[Sonvex] recognized again\r\n");
  STARTFINAL();
}

// The arguments are positional, so path, trigger and option are all read in that order before any
// test can return.
void cmd_file(CommandCall& c) {
  const std::string path = c.args.next_trimmed();
  int32_t trigger = 0;
  parse_whole(c.args.next_trimmed(), trigger);
  const std::string option = c.args.next_upper();
  if (path.empty()) {
    c.result = kStatusMissingParameter;
    return;
  }
  if (c.status != "READY") {
    SETERROR(not_ready(c.status));
    return;
  }
  if (!READWAV(path)) return;
  {
    StateGuard lock(STATELOCK());
    // Only a trigger of exactly 1 selects command mode, which the MODE function reports as CMD;
    // other values mean talk.
    VS().RECMODE = trigger == 1 ? 1 : 0;
  }
  // LIVE hands over to PLAYFILE and returns, so the final recognition below is not started here
  // and LIVETYPED is not cleared here.
  if (option == "LIVE") {
    PLAYFILE();
    return;
  }
  if (option == "KEEP") {
    LOGLINE("[Sonvex] recognized again\r\n");
  } else {
    clear_live_typed();
  }
  {
    StateGuard lock(STATELOCK());
    // Drops samples left from an earlier recording, so that they are not taken for the audio of
    // this file.
    if (!VS().KEEPFOLDER.empty()) VS().KEEPSAMPLES.clear();
  }
  STARTFINAL();
}

void cmd_livemodel(CommandCall& c) { SETLIVEMODEL(c.args.next_trimmed()); }

void cmd_livelog(CommandCall& c) {
  const std::string path = c.args.next_trimmed();
  StateGuard lock(STATELOCK());
  VS().LIVELOGPATH = path;
}

void cmd_stream(CommandCall& c) {
  int32_t interval = c.args.next_number(0);
  int32_t passes = c.args.next_number(3);
  // Clamping comes before the multiplication, so huge arguments cannot overflow: the largest
  // result is 25 * 16000 = 400000.
  const int32_t cut_search = clamp(c.args.next_number(15), 3, 25) * kSamplesPerSecond;
  int32_t forced_cut = clamp(c.args.next_number(25), 5, 28) * kSamplesPerSecond;
  if (interval < 0) interval = 0;
  // Zero stays zero, while 1 to 299 are raised to 300; negative values have already become 0.
  if (interval >= 1 && interval < 300) interval = 300;
  passes = clamp(passes, 2, 6);
  // Keeps the forced cut at least two seconds (32000 samples) after the point where the cut search
  // begins. With 20 and 21 seconds, 320000 and 336000 samples, the forced cut moves to 352000.
  if (forced_cut < cut_search + 32000) forced_cut = cut_search + 32000;
  {
    // All four values change under one lock, so a reader holding STATELOCK never combines old and
    // new limits.
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    s.LIVEINTERVAL = interval;
    s.AGREEPASSES = passes;
    s.CUTSEARCHAT = cut_search;
    s.FORCECUTAT = forced_cut;
  }
  ENSUREKEYBOARDTHREAD();
}

void cmd_askmic(CommandCall&) {
  StateGuard lock(STATELOCK());
  VS().ASKMICALLOWED = true;
  VS().MICREOPEN = true;
  VS().LASTOPENAT = 0;
}

// Handlers return nothing: they report through call.result or SETERROR, and voice_command turns
// either into the status code.
struct SubCommand {
  const char* name;
  Handler run;
};

// Names must be upper case, because the look-up compares them exactly with a name that was
// upper-cased beforehand.
constexpr SubCommand kSubCommands[] = {
    {"LOAD", cmd_load},         {"LANGUAGE", cmd_language},   {"PROMPT", cmd_prompt},
    {"CPROMPT", cmd_cprompt},   {"LEXICON", cmd_lexicon},     {"TRIGGER", TRIGGERCOMMAND},
    {"KEEP", cmd_keep},         {"MIC", cmd_mic},             {"TESTKEY", TESTKEYCOMMAND},
    {"START", cmd_start},       {"STOP", cmd_stop},           {"CANCEL", cmd_cancel},
    {"REDO", cmd_redo},         {"FILE", cmd_file},           {"TYPE", TYPESUBCOMMAND},
    {"RETYPE", RETYPESUBCOMMAND},    {"LIVEMODEL", cmd_livemodel}, {"LIVELOG", cmd_livelog},
    {"LIVENOTE", LIVENOTESUBCOMMAND},  {"STREAM", cmd_stream},       {"KEY", KEYSUBCOMMAND},
    {"ASKACCESS", ASKACCESSCOMMAND}, {"ASKMIC", cmd_askmic},       {"ACTIVATE", cmd_activate},
    {"HOTKEY", HOTKEYCOMMAND}, {"LAUNCH", cmd_launch},       {"PILL", cmd_pill},
};

}  // namespace

// The caller must not hold STATELOCK: handlers take it for short stretches and release it before
// they start work or post events. A name without a row, the empty one included, gives status 14.
void RUNSUBCOMMAND(const std::string& name, CommandCall& call) {
  for (const SubCommand& row : kSubCommands) {
    if (name == row.name) {
      row.run(call);
      return;
    }
  }
  call.result = kStatusUnknownSubCommand;
}

}  // namespace zrn::voice
