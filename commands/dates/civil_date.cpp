// Day-number conversions in the style of the well-known era arithmetic: years are shifted to
// start in March so that the leap day ends the year, and 400-year eras repeat exactly.
#include "commands/dates/civil_date.h"

#include <cmath>

namespace zrn {

namespace {

constexpr int64_t kUnixEpochDay = 25569;  // 1 January 1970

// Rounds toward minus infinity where plain division truncates: -1 / 400 is 0 in C++ but -1 here,
// so the offset within an era is never negative.
int64_t floor_div(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

bool is_leap_year(int64_t year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t days_in_month(int64_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && is_leap_year(year)) return 29;
  // The index is not checked, so month must already be 1 to 12; read_date tests that before
  // calling.
  return kDays[month - 1];
}

int64_t days_from_civil(int64_t year, int32_t month, int32_t day) {
  const int64_t y = month <= 2 ? year - 1 : year;
  const int64_t era = floor_div(y, 400);
  const int64_t yoe = y - era * 400;
  const int64_t mp = month > 2 ? month - 3 : month + 9;
  // March to July, like August to December, span 153 days; for April mp is 1 and (153 + 2) / 5
  // gives the 31 days of March.
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + kUnixEpochDay;
}

void civil_from_days(int64_t days, int64_t& year, int32_t& month, int32_t& day) {
  const int64_t z = days - kUnixEpochDay + 719468;
  const int64_t era = floor_div(z, 146097);
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing. On the era's last day, 146096, they leave
  // 145999 and year 399; without the final term it would be 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  year = yoe + era * 400 + (month <= 2 ? 1 : 0);
}

bool decode_date_time(double value, CivilDateTime& out) {
  // Fractions below 0 point away from zero, so -693593.75 is still the first day, at 18:00.
  // Testing first also keeps NaN and huge values out of the integer cast.
  if (!std::isfinite(value) || value >= kEndOfDates || value <= kFirstDateDay - 1.0) return false;
  const double whole = std::trunc(value);
  int64_t days = static_cast<int64_t>(whole);
  int64_t ms = std::llround(std::fabs(value - whole) * static_cast<double>(kMillisecondsPerDay));
  if (ms >= kMillisecondsPerDay) {  // rounded up into the next day (the previous one below 0)
    ms -= kMillisecondsPerDay;
    days += value < 0 ? -1 : 1;
  }
  // Rounding can carry the last instant of 9999 into day 2958466, so the range is tested again.
  if (days < kFirstDateDay || days >= static_cast<int64_t>(kEndOfDates)) return false;
  civil_from_days(days, out.year, out.month, out.day);
  out.hour = static_cast<int32_t>(ms / 3600000);
  out.minute = static_cast<int32_t>(ms / 60000 % 60);
  out.second = static_cast<int32_t>(ms / 1000 % 60);
  out.millisecond = static_cast<int32_t>(ms % 1000);
  // Day 1 (31 December 1899) was a Sunday.
  out.day_of_week = static_cast<int32_t>(((days - 1) % 7 + 7) % 7);
  return true;
}

double compose_date_time(int64_t days, int64_t time_ms) {
  const double t = static_cast<double>(time_ms) / static_cast<double>(kMillisecondsPerDay);
  return days < 0 ? static_cast<double>(days) - t : static_cast<double>(days) + t;
}

}  // namespace zrn
