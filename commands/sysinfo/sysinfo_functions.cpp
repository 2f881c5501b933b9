// The @functions that report on the system, the runtime and the run: @SYSINFO, @VERINFO,
// @TIMER, @CURDIR and @ERROR, and @ANDROID, which answers neutrally for scripts written for
// another platform.
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "commands/sysinfo/screen_metrics.h"
#include "crypto/fingerprint.h"
#include "engine/api.h"
#include "engine/run/rt_strings.h"
#include "support/numbers.h"
#include "support/platform_info.h"
#include "support/registry/registry.h"
#include "support/text_helpers.h"
#include "support/timers.h"

namespace zrn {
namespace {

// The words are packed without separators, and the case labels in fn_sysinfo are their 1-based
// start positions. WINBOOT (55) and THEMED (61) share a "T". Inserting a word moves the labels of
// all later ones; the length check below notices a changed total, not a changed order.
constexpr std::string_view kSysInfoWords =
    "WINVERSCREENWIDTHSCREENHEIGHTWIN32PIXPERINFREEMEMQVVERWINBOOTHEMEDLANGUAGEISNTWININFO"
    "SCREENRECTDESKTOPRECTINIDEMACHINEID";
static_assert(kSysInfoWords.size() == 120);

// Milliseconds since boot, suspended time included. Counted in 64 bits, so the answer does not
// restart after 49.7 days as a 32-bit tick count would.
int64_t milliseconds_since_boot() {
  struct timespec ts;
  if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return 0;
  // Parts of a millisecond are cut off: 2 s and 345678901 ns give 2345.
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

std::string hex_byte_upper(int32_t v) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Only the low eight bits are shown, always as two digits: 9 gives "09" and 0x0409 gives "09"
  // too.
  return {kDigits[(v >> 4) & 15], kDigits[v & 15]};
}

void fn_sysinfo(Level& lv, std::string& r) {
  const std::string word = GETARGUC(lv);
  switch (keyword_pos(kSysInfoWords, word)) {
    case 1:
      r = MACOSVERSION();
      // The second argument is read for this word only.
      if (upper_ascii(GETARG(lv)) == "B") {
        r += FIELDSEP;
        r += '0';
      }
      break;
    case 7: r = STRVAL(primary_screen_metrics().width); break;
    case 18: r = STRVAL(primary_screen_metrics().height); break;
    case 30: r = "1"; break;
    case 35: r = STRVAL(primary_screen_metrics().pixels_per_inch); break;
    case 43: r = STRVAL(MACFREEMEMKB()); break;
    case 50: r = "6.1"; break;
    // The answer is in days, 86400000 ms each, so 36 hours give 1.5.
    case 55: r = ZRNFLOATG(static_cast<double>(milliseconds_since_boot()) / 86400000.0); break;
    // These words are known but have no value here: the result is left alone and no error is set,
    // unlike an unknown word, which ends in error 13.
    case 61:
    case 75:
    case 79:
    case 107: break;
    case 67: r = "$" + hex_byte_upper(LANGID); break;
    case 86: {
      // Fetched once, so that width and height come from the same query.
      const ScreenMetrics s = primary_screen_metrics();
      r = "0";
      APPENDITEM(r, "0");
      APPENDITEM(r, STRVAL(s.width));
      APPENDITEM(r, STRVAL(s.height));
      break;
    }
    case 96: {
      const TRect d = GETDESKTOPRECT();
      // The order is top, left, right, bottom, with top ahead of left.
      r = STRVAL(d.Top);
      APPENDITEM(r, STRVAL(d.Left));
      APPENDITEM(r, STRVAL(d.Right));
      APPENDITEM(r, STRVAL(d.Bottom));
      break;
    }
    case 112: r = FINGERPRINTHEX(MACHINEFINGERPRINT()); break;
    default: set_error(13); break;
  }
}

void fn_verinfo(Level& lv, std::string& r) {
  const std::string file = GETARG(lv);
  const std::string letters = upper_ascii(GETARGDEF(lv, "T"));
  if (file.empty()) {
    set_error(11);
    return;
  }
  std::string kind;
  std::string versions[7];
  GETVERSIONINFO(file, kind, versions);
  static constexpr std::string_view kVersionLetters = "CNVPDXY";
  // Items follow the order of the letters asked for, and a repeated letter repeats its item. The
  // place of a letter in kVersionLetters is its index in versions, so "N" reads versions[1];
  // unknown letters are skipped.
  for (char c : letters) {
    if (c == 'T') {
      APPENDITEM(r, kind);
    } else if (const size_t k = kVersionLetters.find(c); k != std::string_view::npos) {
      APPENDITEM(r, versions[k]);
    }
  }
}

void fn_timer(Level& lv, std::string& r) {
  const int64_t n = GETINTARG(lv);
  const std::string letter = upper_ascii(GETARGDEF(lv, "V"));
  // Timers are numbered from 1 and n indexes TIMERS directly, so this range check has to come
  // before the access.
  if (n < 1 || n > kTimerCount) {
    set_error(13);
    return;
  }
  const TTimerCell& cell = TIMERS[static_cast<size_t>(n)];
  switch (letter[0]) {
    // An alarm reports its due time itself, other kinds the span from start to due time.
    case 'I':
      r = ZRNFLOATG(cell.Kind == TTimerKind::tkAlarm ? cell.DueTime
                                                     : cell.DueTime - cell.StartTime);
      break;
    // A zero TimerId gives "0" whatever Paused says; otherwise 2 means paused and 1 not paused.
    case 'S': r = cell.TimerId == 0 ? "0" : (cell.Paused ? "2" : "1"); break;
    case 'T': r = timer_kind_word(cell.Kind); break;
    case 'V': r = ZRNFLOATG(cell.Shown); break;
    default: break;
  }
}

void fn_curdir(Level& lv, std::string& r) {
  // The drive letter means nothing on this platform; it is read so it leaves the line.
  GETARGDEF(lv, "@");
  std::vector<char> buf(4096);
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    // ERANGE means the path did not fit, so the buffer doubles and the call is repeated. The last
    // growth is from 1 MiB to 2 MiB; if that fails too, or on another error, the result stays as
    // it was.
    if (errno != ERANGE || buf.size() > (1u << 20)) return;
    buf.resize(buf.size() * 2);
  }
  r = buf.data();
}

void fn_error(Level& lv, std::string& r) {
  const std::string letters = GETARGDEF(lv, "E");
  // Each letter adds one item in the order given. Both cases are tested here because the letters
  // are not upper-cased first.
  for (char c : letters) {
    if (c == 'E' || c == 'e') APPENDITEM(r, STRVAL(TERRNO));
    if (c == 'N' || c == 'n') APPENDITEM(r, STRVAL(TERRLINE));
  }
}

void fn_android(Level& lv, std::string&) {
  const std::string& t = lv.text;
  while (ERRNO == 0 && lv.pos < t.size() && t[lv.pos] != ')') {
    GETARG(lv);
    if (lv.pos >= t.size() || t[lv.pos] != ',') break;
  }
  // OK is the whole answer: the result string is not touched, whatever arguments were given.
  OK = false;
}

constexpr FunctionEntry kFunctions[] = {
    {65, fn_curdir}, {77, fn_error},    {158, fn_sysinfo},
    {161, fn_timer}, {168, fn_verinfo}, {193, fn_android},
};

}  // namespace

const HandlerGroup& sysinfo_group() {
  static const HandlerGroup g{"sysinfo", {}, kFunctions};
  return g;
}

}  // namespace zrn
