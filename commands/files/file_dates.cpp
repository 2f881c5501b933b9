// Date and time parsing for FILE SETDATE.
#include "commands/files/file_dates.h"

#include <vector>

#include "commands/dates/civil_date.h"
#include "support/ascii.h"
#include "support/format_settings.h"

namespace zrn {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits text at sep into numbers of at most 9 digits each (blanks around them allowed).
// digits receives the digit count of each.
bool split_numbers(const std::string& text, char sep, std::vector<int>& numbers,
                   std::vector<int>& digits) {
  size_t i = 0;
  const size_t n = text.size();
  for (;;) {
    while (i < n && text[i] == ' ') ++i;
    int value = 0;
    int count = 0;
    while (i < n && is_digit(text[i])) {
      // Nine digits reach at most 999999999, which fits an int, so the multiplication below cannot
      // overflow. Leading zeros count as digits too.
      if (++count > 9) return false;
      value = value * 10 + (text[i] - '0');
      ++i;
    }
    // Each field needs a digit, so an empty text, a doubled separator or one at the end fails.
    // Numbers found before the failure stay in the vectors, which callers must then ignore.
    if (count == 0) return false;
    numbers.push_back(value);
    digits.push_back(count);
    while (i < n && text[i] == ' ') ++i;
    if (i == n) return true;
    if (text[i] != sep) return false;
    ++i;
  }
}

bool is_blank_text(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::optional<CivilDate> parse_short_date(const std::string& text, const CivilDate& today) {
  const TFormatSettings& fs = FORMATSETTINGS();
  if (is_blank_text(text)) return std::nullopt;
  std::vector<int> numbers, digits;
  if (!split_numbers(text, fs.date_separator, numbers, digits) || numbers.size() > 3) {
    return std::nullopt;
  }
  // Order of the fields as the format names them; d/m/y when it names none.
  std::string order;
  // The first appearance of each letter decides: M/d/yyyy gives "mdy". The loop after this one
  // adds what is missing, so order has exactly three letters and can be indexed by field.
  for (char c : fs.short_date_format) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if ((c == 'd' || c == 'm' || c == 'y') && order.find(c) == std::string::npos) order += c;
  }
  for (char c : std::string("dmy")) {
    if (order.find(c) == std::string::npos) order += c;
  }
  CivilDate date = today;
  if (numbers.size() == 3) {
    for (size_t i = 0; i < 3; ++i) {
      const int v = numbers[i];
      switch (order[i]) {
        case 'd': date.day = v; break;
        case 'm': date.month = v; break;
        default:
          date.year = v;
          // The digits typed decide, not the value: 0030 stays the year 30. With today in 2024 and
          // a window of 50, base is 1974, so 80 becomes 1980, while 30 first becomes 1930 and
          // then, being below base, 2030. A window of 0 keeps the current century.
          if (digits[i] <= 2) {
            const int window = fs.two_digit_year_century_window;
            const int base = today.year - window;
            date.year = v + (base / 100) * 100;
            if (window > 0 && date.year < base) date.year += 100;
          }
          break;
      }
    }
  } else {
    // Without the year the day and month keep their order among themselves.
    std::string dm;
    // Dropping the year from "mdy" leaves "md", so 3 and 15 mean March 15 of the current year. A
    // single number is a day in the current month.
    for (char c : order) {
      if (c != 'y') dm += c;
    }
    if (numbers.size() == 2) {
      for (size_t i = 0; i < 2; ++i) (dm[i] == 'd' ? date.day : date.month) = numbers[i];
    } else {
      date.day = numbers[0];
    }
  }
  // The month is checked before days_in_month is called with it. A lone 31 in a 30-day month is
  // refused here, not carried into the next month.
  if (date.year < 1 || date.year > 9999 || date.month < 1 || date.month > 12 || date.day < 1 ||
      date.day > days_in_month(date.year, date.month)) {
    return std::nullopt;
  }
  return date;
}

std::optional<TimeOfDay> parse_time_of_day(const std::string& text) {
  const TFormatSettings& fs = FORMATSETTINGS();
  std::string body = text;
  while (!body.empty() && body.back() == ' ') body.pop_back();
  int half = 0;  // 1 for AM, 2 for PM
  for (int k = 1; k <= 2 && half == 0; ++k) {
    const std::string& mark = k == 1 ? fs.time_am_string : fs.time_pm_string;
    // The text must be longer than the mark, so a mark standing alone is not cut off and fails
    // later as a number. Blanks left between the number and the mark are skipped by split_numbers.
    if (!mark.empty() && body.size() > mark.size() &&
        ascii_iequal(std::string_view(body).substr(body.size() - mark.size()), mark)) {
      body.resize(body.size() - mark.size());
      half = k;
    }
  }
  if (is_blank_text(body)) return std::nullopt;
  std::vector<int> numbers, digits;
  if (!split_numbers(body, fs.time_separator, numbers, digits) || numbers.size() > 3) {
    return std::nullopt;
  }
  TimeOfDay t;
  t.hour = numbers[0];
  if (numbers.size() > 1) t.minute = numbers[1];
  if (numbers.size() > 2) t.second = numbers[2];
  if (half != 0) {
    if (t.hour < 1 || t.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM is 0, 12 PM is 12 and 3 PM
    // is 15.
    t.hour = t.hour % 12 + (half == 2 ? 12 : 0);
  }
  // Upper limits are enough, since split_numbers takes no sign and yields no negative number.
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  return t;
}

}  // namespace zrn
