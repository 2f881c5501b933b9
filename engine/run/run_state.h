// The engine's run state: error state, script and labels, variable frames and the run defaults
// that every handler may read or set. Plain globals, rebuilt by STARTRUN and freed by ENDRUN;
// main thread only. Qt-free so that every subsystem can include it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

// ---- error state -------------------------------------------------------------------------
extern int32_t ERRNO;       // 0, or the error of the current line (1-46 have texts)
extern std::string ERRSTR;  // the text for "%s" in an error message
// What an exception behind error 33 said (the file and the system's reason of a failed save),
// shown under the error's own text.
extern std::string ERRDETAIL;
extern bool OK;             // success flag of the last command or function
extern int32_t ERRLINE;     // 1-based line where the pending error arose, 0 when none
extern int32_t TERRNO;      // error caught by the last error trap ...
extern int32_t TERRLINE;    // ... and its 0-based line
extern int32_t LINENO;      // 0-based current line of the main level
extern bool TERM;           // the current level must end
extern bool RESET;          // STOP was executed: every level ends
extern bool IN_IFSKIP;      // an IF skip stopped at an ELSIF

// ---- script and labels --------------------------------------------------------------------
using TScript = std::vector<std::string>;
extern TScript SCRIPT;            // the restored line list, line 0 = first script line
extern std::string SCRIPTFILE;    // argument 0 of the process (%0)
extern std::string COMMANDLINE;   // the quoted command line built at start-up
extern std::string TITLE;         // title of the script's message boxes

constexpr int32_t kNoLabel = 2147483647;  // FINDLABEL's answer for a missing label
constexpr size_t kMaxLabelName = 64;

struct TLabIndex {
  std::string name;  // at most 64 characters
  int32_t line;      // >= 0: script line; < 0: ~extension index
};
// Read freely; change only through build_label_index and add_extension_label, which keep the
// look-up index in step.
extern std::vector<TLabIndex> LABELINDEX;

// First entry whose name equals `name` ignoring ASCII case; kNoLabel when none. Served by a hash
// index over LABELINDEX, so its cost does not grow with the script.
int32_t FINDLABEL(std::string_view name);
namespace detail {
extern uint64_t g_label_generation;
}  // namespace detail
// Changes whenever the label index does: an answer of FINDLABEL kept from before may be stale.
inline uint64_t label_generation() { return detail::g_label_generation; }
// Puts an extension's name in front of LABELINDEX (it then hides a script label of that name).
void add_extension_label(std::string_view name, int32_t extension_index);
// Rebuilds LABELINDEX and its index from the script; returns the declared globals count.
int32_t build_label_index(const TScript& script);

// ---- variables ----------------------------------------------------------------------------
constexpr int kFrameSize = 35;   // %1-%9 then %A-%Z
constexpr int kMaxLevels = 256;
constexpr int32_t kMaxGlobals = 4096;

// The number a frame variable's text was last read as by a line plan, with the text's bytes
// (engine/params/number_memo.h). Whoever writes the text leaves it alone: it counts only while
// the text is byte for byte the one it was taken from, so it can never be stale.
struct NumberMemo {
  uint64_t head = 0, tail = 0;  // the text's bytes, in words
  int64_t value = 0;
  uint8_t size = 0;             // the text's size; 0: nothing kept
  bool canonical = false;       // no sign, no leading zero
};

struct TLocVars {
  std::array<std::string, kFrameSize> v;  // entry k-1 holds variable number k
  std::array<NumberMemo, kFrameSize> memo;
};
extern std::array<std::unique_ptr<TLocVars>, kMaxLevels + 1> LOC_VAR;  // slots 1..256
extern int32_t LLEVEL;                    // number of the current frame (1 = main level)
extern std::vector<std::string> GLOB_VAR; // MAXVARS entries
extern int32_t MAXVARS;

inline TLocVars& current_frame() { return *LOC_VAR[LLEVEL]; }

// ---- run defaults (set by STARTRUN at every run start) -------------------------------------
extern char FIELDSEP;             // joins list results, splits PARSE input ("|")
extern uint32_t GRNDSEED;         // run's random seed (RANDOM command, @RANDOM)
extern int32_t SLEEPTIME;         // WAIT's sleep per pass in ms (50)
extern int32_t REGBUFSIZE;        // 256
extern int32_t TIPWIDTH;          // 320
extern std::string SHTDNLABEL;    // "CLOSE"
extern std::string HOTKEYNAME;    // last hot key's name, read and emptied by @HOTKEY
extern std::string PIPEOUTPUT;    // output of the last piped program, read and emptied by @PIPE
extern int32_t EXITCODE;          // exit code of the last program, @RETCODE
extern bool CONSOLEOPEN;          // CONSOLE command state
extern std::string COLORDLGMODE;  // "NORMAL"
extern std::string COLORDLGCUSTOM;// "AUTO"
extern std::array<bool, 16> FONTDLGOPTIONS;  // the 16 font-dialog flags (FONTDLGEXTENDED is one)

// Copies of the process's format settings at run start (OPTION restores them).
extern char DEFAULTDATESEPARATOR;
extern std::string DEFAULTSHORTDATEFORMAT;
extern char DEFAULTTIMESEPARATOR;
extern char DEFAULTDECIMALSEPARATOR;

// Trace state (TRACE command).
extern bool TRACE;
extern std::string TRACEFILENAME;
extern int32_t TRLN;        // 1-based number of the line being traced
extern int32_t LASTTRLN;    // number of the last line written
extern std::string TRACELINE;
extern std::string TRACERES;

// ---- message pump -------------------------------------------------------------------------
// Lets the user interface process its pending messages. The start-up installs the real pump;
// without one (unit tests, no application object) pumping does nothing.
using PumpFunction = void (*)();
void set_message_pump(PumpFunction pump);
// Runs after every pump (the dialog code frees what waited for a safe point there).
void set_after_pump_hook(PumpFunction hook);
int64_t TICKCOUNTMS();
int64_t PUMPCLOCK();  // TICKCOUNTMS resolution, in thousandths of a millisecond
void PUMPMESSAGES();
void PUMPIFDUE();     // PUMPMESSAGES when 2 ms have passed since the last pump
// PUMPIFDUE reads the clock on every 16th call only; the calls in between count down here.
extern unsigned g_pump_countdown;
// PUMPIFDUE with the countdown inline, for the interpreter's loop.
inline void pump_if_due() {
  if (g_pump_countdown != 0) {
    --g_pump_countdown;
    return;
  }
  PUMPIFDUE();
}

// Sets the application's title (TITLE command); installed by the start-up, no-op otherwise.
using TitleFunction = void (*)(const std::string& title);
void set_title_hook(TitleFunction hook);
void set_application_title(const std::string& title);

}  // namespace zrn
