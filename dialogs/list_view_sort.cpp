#include "dialogs/list_view_sort.h"

#include "commands/dates/datetime_text.h"
#include "support/format_settings.h"
#include "support/numbers.h"
#include "support/timers.h"

namespace zrn {
namespace {

// A text is a date only when it holds the date separator: the date reader alone would take a
// text without one for the date 0.
bool read_date(const std::string& text, double& value) {
  const TFormatSettings& fs = FORMATSETTINGS();
  if (text.find(fs.date_separator) == std::string::npos) return false;
  return read_date_time_text(text, fs, TIMERNOW(), value);
}

bool read_number(const std::string& text, double& value) {
  try {
    value = ZRNSTRTOFLOAT(text);
    return true;
  } catch (...) {
    return false;
  }
}

int sign_of(double a, double b) { return a < b ? -1 : a > b ? 1 : 0; }

}  // namespace

int ZRNLISTVIEWCOMPARE(const std::string& a, const std::string& b, bool reverse) {
  double x = 0, y = 0;
  int r;
  if (read_date(a, x) && read_date(b, y)) r = sign_of(x, y);
  else if (read_number(a, x) && read_number(b, y)) r = sign_of(x, y);
  else r = a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
  return reverse ? -r : r;
}

}  // namespace zrn
