// Date and time-of-day texts as FILE SETDATE reads them, by the run's format settings.
#pragma once

#include <optional>
#include <string>

namespace zrn {

struct CivilDate {
  int year = 0;
  int month = 0;
  int day = 0;
};
struct TimeOfDay {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Numbers in the order d, m and y first appear in the short date format, separated by the date
// separator; two numbers are day and month of this_year, one the day of this month. Two-digit
// years fall in the century window. Nothing for anything else or an impossible date.
std::optional<CivilDate> parse_short_date(const std::string& text, const CivilDate& today);
// Hours[:minutes[:seconds]] with the time separator, optionally followed by AM or PM.
std::optional<TimeOfDay> parse_time_of_day(const std::string& text);

}  // namespace zrn
