// Definitions of the run state, the label index with its hash look-up, and the pump clock.
#include "engine/run/run_state.h"

#include <time.h>

#include <unordered_map>

#include "engine/params/scanner.h"

namespace zrn {

int32_t ERRNO = 0;
std::string ERRSTR;
std::string ERRDETAIL;
bool OK = true;
int32_t ERRLINE = 0;
int32_t TERRNO = 0;
int32_t TERRLINE = 0;
int32_t LINENO = 0;
bool TERM = false;
bool RESET = false;
bool IN_IFSKIP = false;

TScript SCRIPT;
std::string SCRIPTFILE;
std::string COMMANDLINE;
std::string TITLE;
std::vector<TLabIndex> LABELINDEX;

std::array<std::unique_ptr<TLocVars>, kMaxLevels + 1> LOC_VAR;
int32_t LLEVEL = 0;
std::vector<std::string> GLOB_VAR;
int32_t MAXVARS = 0;

char FIELDSEP = '|';
uint32_t GRNDSEED = 0;
int32_t SLEEPTIME = 50;
int32_t REGBUFSIZE = 256;
int32_t TIPWIDTH = 320;
std::string SHTDNLABEL = "CLOSE";
std::string HOTKEYNAME;
std::string PIPEOUTPUT;
int32_t EXITCODE = 0;
bool CONSOLEOPEN = false;
std::string COLORDLGMODE = "NORMAL";
std::string COLORDLGCUSTOM = "AUTO";
std::array<bool, 16> FONTDLGOPTIONS = {};

char DEFAULTDATESEPARATOR = '-';
std::string DEFAULTSHORTDATEFORMAT;
char DEFAULTTIMESEPARATOR = ':';
char DEFAULTDECIMALSEPARATOR = '.';

bool TRACE = false;
std::string TRACEFILENAME;
int32_t TRLN = 0;
int32_t LASTTRLN = 0;
std::string TRACELINE;
std::string TRACERES;

namespace detail {
uint64_t g_label_generation = 0;
}  // namespace detail

namespace {

// Case-insensitive (ASCII) hashing so a look-up needs no upper-cased copy of the name.
inline unsigned char fold(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

struct FoldHash {
  size_t operator()(std::string_view s) const noexcept {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ fold(c)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
};
struct FoldEq {
  bool operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (fold(a[i]) != fold(b[i])) return false;
    return true;
  }
};

// name -> line of the first LABELINDEX entry of that name. The keys view the names held by
// LABELINDEX entries, so the index is rebuilt whenever LABELINDEX changes shape.
std::unordered_map<std::string_view, int32_t, FoldHash, FoldEq> g_label_map;

void rebuild_label_map() {
  ++detail::g_label_generation;
  g_label_map.clear();
  g_label_map.reserve(LABELINDEX.size() * 2 + 1);
  for (const TLabIndex& e : LABELINDEX) g_label_map.try_emplace(e.name, e.line);
}

PumpFunction g_pump = nullptr;
TitleFunction g_title_hook = nullptr;
int64_t LASTPUMPTIME = 0;

}  // namespace

int32_t build_label_index(const TScript& script) {
  int32_t maxvars = 0;
  LABELINDEX.clear();
  for (size_t i = 0; i < script.size(); ++i) {
    const std::string& l = script[i];
    if (l.size() < 2 || l[0] != ':') continue;
    if (l[1] == ' ') {
      if (l.size() >= 3 && l[2] == '@') {
        // The count is read like every integer of the engine; a later declaration wins.
        maxvars = TEXTTOINTDEF(std::string_view(l).substr(3), 0);
      }
      continue;
    }
    LABELINDEX.push_back({l.substr(1, kMaxLabelName), static_cast<int32_t>(i)});
  }
  rebuild_label_map();
  return maxvars;
}

int32_t FINDLABEL(std::string_view name) {
  // Loops jump to the same label over and over: remember the last answer, exactly as asked.
  static std::string last_name;
  static int32_t last_line = kNoLabel;
  static uint64_t last_generation = ~uint64_t{0};
  const uint64_t generation = label_generation();
  if (last_generation == generation && name == last_name) return last_line;
  auto it = g_label_map.find(name);
  last_line = it == g_label_map.end() ? kNoLabel : it->second;
  last_name.assign(name);
  last_generation = generation;
  return last_line;
}

void add_extension_label(std::string_view name, int32_t extension_index) {
  LABELINDEX.insert(LABELINDEX.begin(),
                    {std::string(name.substr(0, kMaxLabelName)), ~extension_index});
  rebuild_label_map();
}

void set_message_pump(PumpFunction pump) { g_pump = pump; }

namespace {
PumpFunction g_after_pump = nullptr;
}  // namespace

void set_after_pump_hook(PumpFunction hook) { g_after_pump = hook; }

int64_t TICKCOUNTMS() {
  // The coarse clock is read without a system call; milliseconds are all the pump needs.
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t PUMPCLOCK() { return TICKCOUNTMS() * 1000; }

void PUMPMESSAGES() {
  if (g_pump) g_pump();
  if (g_after_pump) g_after_pump();
  LASTPUMPTIME = PUMPCLOCK();
}

unsigned g_pump_countdown = 0;

void PUMPIFDUE() {
  // The clock is read every 16th call only: tight loops run far more than 16 lines per
  // millisecond, so the pump is at most a few microseconds late.
  if (g_pump_countdown-- != 0) return;
  g_pump_countdown = 15;
  if (PUMPCLOCK() - LASTPUMPTIME >= 2000) PUMPMESSAGES();
}

void set_title_hook(TitleFunction hook) { g_title_hook = hook; }

void set_application_title(const std::string& title) {
  if (g_title_hook) g_title_hook(title);
}

}  // namespace zrn
