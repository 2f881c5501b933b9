// Civil dates of the proleptic Gregorian calendar on the runtime's date-time values (days since
// 30 December 1899, the fraction the time of day), computed on 64-bit day numbers so that no
// range of the C library's time type limits them.
#pragma once

#include <cstdint>

namespace zrn {

constexpr int64_t kFirstDateDay = -693593;  // 1 January of the year 1
constexpr double kEndOfDates = 2958466.0;   // 1 January 10000: refused for formatting
constexpr int64_t kMillisecondsPerDay = 86400000;

struct CivilDateTime {
  int64_t year = 0;
  int32_t month = 0;        // 1-12
  int32_t day = 0;          // 1-31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  int32_t day_of_week = 0;  // 0 = Sunday
};

bool is_leap_year(int64_t year);
int32_t days_in_month(int64_t year, int32_t month);

// Day number (0 = 30 December 1899) of a valid year, month and day.
int64_t days_from_civil(int64_t year, int32_t month, int32_t day);
void civil_from_days(int64_t days, int64_t& year, int32_t& month, int32_t& day);

// Splits a date-time value, its time rounded to the nearest millisecond. For a value below 0
// the whole days count back from 30 December 1899 and the fraction is still the time of day
// (-1.25 is 29 December 1899, 06:00). False for values outside years 1 to 9999.
bool decode_date_time(double value, CivilDateTime& out);

// The value of a day number with a time of day in milliseconds, in the same convention.
double compose_date_time(int64_t days, int64_t time_ms);

}  // namespace zrn
