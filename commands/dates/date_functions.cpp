// @DATETIME: the current local moment or a given date-time, as a serial number or formatted by
// the pattern language with the process's format settings.
#include <new>
#include <string>

#include "commands/arith/float_text.h"
#include "commands/dates/civil_date.h"
#include "commands/dates/datetime_format.h"
#include "commands/dates/datetime_text.h"
#include "engine/api.h"
#include "support/format_settings.h"
#include "support/numbers.h"
#include "support/timers.h"

namespace zrn {

namespace {

constexpr int32_t kErrInvalidArgument = 13;
constexpr int32_t kErrNoMemory = 29;

void datetime(Level& lv, std::string& r) {
  const std::string format = GETARG(lv);
  const std::string when = GETARG(lv);
  const TFormatSettings& fs = FORMATSETTINGS();
  double value = 0;
  if (when.empty()) {
    value = TIMERNOW();
  } else {
    const bool number = try_float(when, value);
    if (!number && !read_date_time_text(when, fs, TIMERNOW(), value)) {
      ERRNO = kErrInvalidArgument;
      return;
    }
  }
  if (ERRNO != 0) return;  // also an error pending from earlier in the line
  if (format.empty()) {
    r = ZRNFLOATG(value);  // finite: the parser refuses infinities
    return;
  }
  CivilDateTime t;
  if (!decode_date_time(value, t)) {  // from 1 January 10000 on, or before the year 1
    ERRNO = kErrInvalidArgument;
    return;
  }
  if (!FORMATDATETIME(ERAFORMAT(format, t.year), t, fs, r)) {
    r.clear();
    ERRNO = kErrInvalidArgument;
  }
}

void fn_datetime(Level& lv, std::string& r) {
  try {
    datetime(lv, r);
  } catch (const std::bad_alloc&) {
    r.clear();
    ERRNO = kErrNoMemory;
  }
}

constexpr FunctionEntry kFunctions[] = {{66, fn_datetime}};

}  // namespace

const HandlerGroup& dates_group() {
  static const HandlerGroup g{"dates", {}, kFunctions};
  return g;
}

}  // namespace zrn
