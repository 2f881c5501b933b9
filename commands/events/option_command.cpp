// OPTION: one run-wide setting per line, chosen by its position in the packed option table.
// Separator options take one character; a value whose first byte is not ASCII is refused
// (error 14), since half of a UTF-8 character as a separator would split texts inside
// characters. A negative sleep time counts as 0 (WAIT must not sleep forever) and a negative
// dialog scale is refused.
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/api.h"
#include "engine/run/rt_strings.h"
#include "support/format_settings.h"
#include "support/run_options.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

constexpr std::string_view kOptions =
    "FILENAMESLEEPTIMEFIELDSEPREGKEYPRIORITYSKDELAYERRORTRAPSCALEDECIMALSEPCENTURYWINDOWREGBUF"
    "COLORDLGFONTDLGLANGUAGEMSGEVENTSHUTDOWNTIMESEPDATESEPDATEFORMATIPTIMETIPWIDTH";
// One-based start of each word in kOptions, so inserting or resizing a word shifts every later
// number. DATEFORMAT and TIPTIME share a T: the first starts at 143 and is ten letters long, yet
// the second starts at 152.
enum OptionPos : int {
  kFileName = 1, kSleepTime = 9, kFieldSep = 18, kRegKey = 26, kPriority = 32, kSkDelay = 40,
  kErrorTrap = 47, kScale = 56, kDecimalSep = 61, kCenturyWindow = 71, kRegBuf = 84,
  kColorDlg = 90, kFontDlg = 98, kLanguage = 105, kMsgEvent = 113, kShutdown = 121,
  kTimeSep = 129, kDateSep = 136, kDateFormat = 143, kTipTime = 152, kTipWidth = 159,
};

// The case numbers in option_colordlg are one-based positions in this text. CUSTOM has no entry of
// its own: it is found inside NOCUSTOM, which starts at 13, hence 15.
constexpr std::string_view kColorWords = "STANDARDAUTONOCUSTOMNORMALHEXONLYRGBONLYWEBONLY";
constexpr std::string_view kFontWords = "NORMALEXTENDED";

// Keeps the low 32 bits instead of saturating: 4294967295 becomes -1 and 4294967301 becomes 5.
// Range checks made after this call see the wrapped number.
int32_t low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
int64_t number_of(Level& lv, std::string_view def) { return VALSTR(GETPARAMDEF(lv, def)); }

// A separator: the first character of the value (or the default), which must be ASCII. Date
// and time separators must not be digits either: the date readers would split a number.
bool separator_of(Level& lv, char def, char& out, bool digits_allowed = true) {
  const std::string v = GETPARAM(lv);
  const char c = v.empty() ? def : v[0];
  // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative and
  // pass the test. A refused value leaves out, and so the current separator, unchanged.
  if (static_cast<unsigned char>(c) >= 0x80 || (!digits_allowed && c >= '0' && c <= '9')) {
    set_error(14);
    return false;
  }
  out = c;
  return true;
}

// Two independent settings are changed here, the result format and the custom-colour part of the
// chooser. STANDARD, also used for an empty value, resets both; the other words change one, so
// HEXONLY followed by NOCUSTOM leaves both in force.
void option_colordlg(Level& lv) {
  const std::string word = GETPARAMUCDEF(lv, "STANDARD");
  switch (keyword_pos(kColorWords, word)) {
    case 1:
      COLORDLGMODE = "NORMAL";
      COLORDLGCUSTOM = "AUTO";
      break;
    case 9: COLORDLGCUSTOM = "AUTO"; break;
    case 13: COLORDLGCUSTOM = "NOCUSTOM"; break;
    case 15: COLORDLGCUSTOM = "CUSTOM"; break;
    case 21: COLORDLGMODE = "NORMAL"; break;
    case 27: COLORDLGMODE = "HEXONLY"; break;
    case 34: COLORDLGMODE = "RGBONLY"; break;
    case 41: COLORDLGMODE = "WEBONLY"; break;
    default: set_error(14); break;
  }
}

// MSGID, MSGEVENT and MSGHANDLED are parallel arrays in which id 0 marks a free entry. The first
// free one is filled, and error 29 means none was left. An id that is not a number becomes 0 and
// is refused with error 14.
void option_msgevent(Level& lv) {
  const int32_t id = TEXTTOINTDEF(GETPARAM(lv), 0);
  const std::string name = GETPARAM(lv);
  // Presence is what counts: any non-empty third parameter sets the flag, even 0.
  const bool handled = !GETPARAM(lv).empty();
  if (id <= 0 || name.empty()) {
    set_error(14);
    return;
  }
  for (size_t i = 0; i < MSGID.size(); ++i) {
    if (MSGID[i] != 0) continue;
    MSGID[i] = id;
    MSGEVENT[i] = name;
    MSGHANDLED[i] = handled;
    dialog_services().ZRNMSGHOOKENSURE();
    return;
  }
  set_error(29);
}

// Looks the option name up by position, then lets the chosen case fetch its own parameters, since
// their number and defaults differ.
void cmd_option(Level& lv) {
  const std::string name = GETREQPARAMUC(lv);
  if (name.empty()) return;  // error 2 is set
  TFormatSettings& fs = FORMATSETTINGS();
  switch (keyword_pos(kOptions, name)) {
    case kFileName: SHORTFILENAMES = GETPARAMUC(lv) == "SHORT"; break;
    // The clamp comes after the wrap, so 4294967295 turns into -1 and then 0.
    case kSleepTime: SLEEPTIME = std::max<int32_t>(0, low32(number_of(lv, "50"))); break;
    case kFieldSep: separator_of(lv, '|', FIELDSEP); break;
    case kRegKey: {
      const std::string k = GETPARAM(lv);
      DEFAULTREGKEY = k.empty() ? run_start_registry_key(SCRIPTFILE) : "Software\\" + k;
      break;
    }
    case kPriority: PRIORITYCLASS(GETPARAM(lv)); break;
    case kSkDelay: SKDELAY = low32(number_of(lv, "10")); break;
    // Stored on the level passed in, not in a run-wide variable.
    case kErrorTrap: lv.trap_label = GETPARAM(lv); break;
    case kScale: {
      const int32_t scale = low32(number_of(lv, "96"));
      if (scale < 0)
        set_error(14);
      else
        DLGSCALE = scale;
      break;
    }
    case kDecimalSep: separator_of(lv, DEFAULTDECIMALSEPARATOR, fs.decimal_separator); break;
    case kCenturyWindow: {
      // Tested while still 64 bits wide, so a huge number cannot wrap into 0 to 99 and be
      // accepted.
      const int64_t w = number_of(lv, "0");
      if (w < 0 || w > 99)
        set_error(14);
      else
        fs.two_digit_year_century_window = static_cast<int>(w);
      break;
    }
    case kRegBuf: REGBUFSIZE = low32(number_of(lv, "256")); break;
    case kColorDlg: option_colordlg(lv); break;
    case kFontDlg:
      switch (keyword_pos(kFontWords, GETPARAMUCDEF(lv, "NORMAL"))) {
        case 1: FONTDLGEXTENDED = false; break;
        case 7: FONTDLGEXTENDED = true; break;
        default: set_error(14); break;
      }
      break;
    case kLanguage: LANGID = low32(number_of(lv, "0")); break;
    case kMsgEvent: option_msgevent(lv); break;
    case kShutdown: SHTDNLABEL = GETPARAMDEF(lv, "CLOSE"); break;
    case kTimeSep: separator_of(lv, DEFAULTTIMESEPARATOR, fs.time_separator, false); break;
    case kDateSep: separator_of(lv, DEFAULTDATESEPARATOR, fs.date_separator, false); break;
    case kDateFormat: fs.short_date_format = GETPARAMDEF(lv, DEFAULTSHORTDATEFORMAT); break;
    case kTipTime: {
      // Seconds become milliseconds in 64 bits because the product can exceed 32: 3000000 seconds
      // make 3000000000, which the clamp lowers to 2147483647. Text that is no number counts as 3
      // seconds.
      const int64_t ms = static_cast<int64_t>(TEXTTOINTDEF(GETPARAM(lv), 3)) * 1000;
      HINTHIDEPAUSE = static_cast<int32_t>(std::clamp<int64_t>(ms, INT32_MIN, INT32_MAX));
      break;
    }
    case kTipWidth: TIPWIDTH = TEXTTOINTDEF(GETPARAM(lv), 320); break;
    default: set_error(14); break;
  }
}

// Hooked to kStartDefaults below, so the reset belongs to the start of a run.
void reset_options_hook() { reset_run_options(SCRIPTFILE); }

constexpr CommandEntry kCommands[] = {{'N', cmd_option}};
constexpr RunHookEntry kHooks[] = {{RunStep::kStartDefaults, reset_options_hook}};

}  // namespace

const HandlerGroup& option_group() {
  static const HandlerGroup g{"option", kCommands, {}, kHooks};
  return g;
}

}  // namespace zrn
