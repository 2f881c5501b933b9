// The time part accepts h:m, h:m:s and h:m:s followed by the decimal separator and one to three
// digits of milliseconds, blanks around the parts, and an AM or PM marker at the end (the
// format settings' texts or "AM"/"PM", any case), which puts the hour 1 to 12 on that half day.
#include "commands/dates/datetime_text.h"

#include <cstdint>
#include <string>
#include <vector>

#include "support/text_helpers.h"

namespace zrn {

namespace {

std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A field of decimal digits, blanks around it allowed; `digits` receives how many there were.
bool read_number(std::string_view field, int64_t& v, size_t& digits) {
  field = trim_blanks(field);
  if (field.empty() || field.size() > 9) return false;
  v = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  digits = field.size();
  return true;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const size_t at = s.find(sep);
    parts.push_back(s.substr(0, at));
    if (at == std::string_view::npos) return parts;
    s.remove_prefix(at + 1);
  }
}

// The letters D, M and Y in the order of their first occurrence in the short date format
// (quoted text skipped); letters the format lacks follow in that order.
std::string date_order(std::string_view format) {
  std::string order;
  for (size_t i = 0; i < format.size(); ++i) {
    char c = format[i];
    if (c == '\'' || c == '"') {
      const size_t q = format.find(c, i + 1);
      if (q == std::string_view::npos) break;
      i = q;
      continue;
    }
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if ((c == 'D' || c == 'M' || c == 'Y') && order.find(c) == std::string::npos) order += c;
  }
  for (char c : {'D', 'M', 'Y'})
    if (order.find(c) == std::string::npos) order += c;
  return order;
}

bool read_date(std::string_view text, const TFormatSettings& fs, const CivilDateTime& now,
               int64_t& days) {
  const std::vector<std::string_view> fields = split(text, fs.date_separator);
  if (fields.size() > 3) return false;
  int64_t day = 0, month = now.month, year = now.year;
  bool two_digit_year = false;
  // Three fields name day, month and year; two fields day and month; one the day alone, each in
  // the order the short date format gives them.
  std::string order = date_order(fs.short_date_format);
  if (fields.size() < 3) order.erase(order.find('Y'), 1);
  if (fields.size() < 2) order.erase(order.find('M'), 1);
  for (size_t k = 0; k < fields.size(); ++k) {
    int64_t v = 0;
    size_t digits = 0;
    if (!read_number(fields[k], v, digits)) return false;
    switch (order[k]) {
      case 'D': day = v; break;
      case 'M': month = v; break;
      default:
        year = v;
        two_digit_year = digits <= 2;
        break;
    }
  }
  if (two_digit_year) {
    const int64_t window = fs.two_digit_year_century_window;
    const int64_t base = now.year - window;
    year += base / 100 * 100;
    if (window != 0 && year < base) year += 100;
  }
  if (year < 1 || year > 9999 || month < 1 || month > 12) return false;
  if (day < 1 || day > days_in_month(year, static_cast<int32_t>(month))) return false;
  days = days_from_civil(year, static_cast<int32_t>(month), static_cast<int32_t>(day));
  return true;
}

// Removes a trailing AM/PM marker; half is 0 without one, 1 for AM, 2 for PM.
std::string_view strip_marker(std::string_view s, const TFormatSettings& fs, int& half) {
  half = 0;
  const std::string_view markers[4] = {fs.time_am_string, fs.time_pm_string, "AM", "PM"};
  for (int k = 0; k < 4; ++k) {
    const std::string_view m = markers[k];
    if (m.empty() || s.size() < m.size()) continue;
    const std::string_view tail = s.substr(s.size() - m.size());
    bool same = true;
    for (size_t i = 0; i < m.size() && same; ++i) {
      char a = tail[i], b = m[i];
      if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 32);
      if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 32);
      same = a == b;
    }
    if (!same) continue;
    half = k % 2 == 0 ? 1 : 2;
    return trim_blanks(s.substr(0, s.size() - m.size()));
  }
  return s;
}

bool read_time(std::string_view text, const TFormatSettings& fs, int64_t& ms) {
  int half = 0;
  const std::string_view s = strip_marker(trim_blanks(text), fs, half);
  const std::vector<std::string_view> fields = split(s, fs.time_separator);
  if (fields.size() < 2 || fields.size() > 3) return false;
  int64_t h = 0, m = 0, sec = 0, milli = 0;
  size_t digits = 0;
  if (!read_number(fields[0], h, digits) || !read_number(fields[1], m, digits)) return false;
  if (fields.size() == 3) {
    std::string_view sf = fields[2];
    const size_t point = sf.find(fs.decimal_separator);
    if (point != std::string_view::npos) {
      if (!read_number(sf.substr(point + 1), milli, digits) || digits > 3) return false;
      for (; digits < 3; ++digits) milli *= 10;
      sf = sf.substr(0, point);
    }
    if (!read_number(sf, sec, digits)) return false;
  }
  if (half != 0) {
    if (h > 12) return false;
    if (h == 12) h = 0;
    if (half == 2) h += 12;
  }
  if (h > 23 || m > 59 || sec > 59) return false;
  ms = ((h * 60 + m) * 60 + sec) * 1000 + milli;
  return true;
}

}  // namespace

bool read_date_time_text(std::string_view text, const TFormatSettings& fs, double now,
                         double& value) {
  std::string rest(trim_blanks(text).data(), trim_blanks(text).size());
  CivilDateTime today;
  if (!decode_date_time(now, today)) return false;
  int64_t days = 0, ms = 0;
  if (rest.find(fs.date_separator) != std::string::npos) {
    const std::string date = RTUTILS::NEXTITEM(rest, ' ');
    if (!read_date(date, fs, today, days)) return false;
  }
  if (rest.find(fs.time_separator) != std::string::npos && !read_time(rest, fs, ms)) return false;
  value = compose_date_time(days, ms);
  return true;
}

}  // namespace zrn
