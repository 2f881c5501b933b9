// The process-wide format settings that number and date conversions read afresh on every call
// and that OPTION changes. One record for the whole process, used on the main thread only.
#pragma once

#include <string>

namespace zrn {

struct TFormatSettings {
  char decimal_separator = '.';
  char date_separator = '-';
  char time_separator = ':';
  std::string short_date_format = "d/m/y";
  std::string long_date_format = "dd\" \"mmmm\" \"yyyy";
  std::string short_time_format = "hh:nn";
  std::string long_time_format = "hh:nn:ss";
  std::string time_am_string = "AM";
  std::string time_pm_string = "PM";
  std::string short_month_names[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::string long_month_names[12] = {"January", "February", "March",     "April",
                                      "May",     "June",     "July",      "August",
                                      "September", "October", "November", "December"};
  std::string short_day_names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  std::string long_day_names[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
  int two_digit_year_century_window = 80;
};

// The live record.
TFormatSettings& FORMATSETTINGS();

}  // namespace zrn
