// The run-time error box shown when a run ends with an error no trap caught: the header with
// the error and line numbers, then the error text (or the exception's class name).

#include "engine/run/lifecycle.h"
#include "engine/run/message_box.h"
#include "engine/run/rt_strings.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

// "%3d": right-aligned in at least three positions.
std::string pad3(int32_t n) {
  std::string s = STRVAL(n);
  if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
  return s;
}

}  // namespace

std::string format_rtstring(const std::string& pattern, std::initializer_list<std::string> values) {
  std::string out;
  auto it = values.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && it != values.end()) {
      size_t j = i + 1;
      while (j < pattern.size() && pattern[j] >= '0' && pattern[j] <= '9') ++j;
      if (j < pattern.size() && (pattern[j] == 'd' || pattern[j] == 's')) {
        out += *it++;
        i = j;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string run_error_message() {
  if (ERRNO < 1) return {};
  if (ERRLINE > 0) LINENO = ERRLINE;
  std::string msg = format_rtstring(RTSTRING(2), {pad3(ERRNO), pad3(LINENO)});
  const std::string text = ERRTEXT(ERRNO, ERRSTR);
  if (!text.empty()) {
    msg += "\r\n" + text;
  } else if (!ERRSTR.empty()) {
    msg += "\r\nException: " + ERRSTR;
  }
  if (ERRNO == 33 && !ERRDETAIL.empty()) msg += "\r\n" + ERRDETAIL;
  return msg;
}

void report_run_error() {
  const std::string msg = run_error_message();
  if (!msg.empty()) engine_message_box(TITLE, msg, 16);
}

}  // namespace zrn
