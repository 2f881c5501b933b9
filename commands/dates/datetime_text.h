// Reading a date and time written as text, by the format settings: the date by the order of
// d, m and y in the short date format, the time as hours, minutes and optional seconds.
#pragma once

#include <string_view>

#include "commands/dates/civil_date.h"
#include "support/format_settings.h"

namespace zrn {

// The date-time value of `text`; `now` (a date-time value) supplies the year and month that a
// short date leaves out and the centre of the two-digit-year window. A text with neither the
// date nor the time separator is 0. False when the text cannot be read.
bool read_date_time_text(std::string_view text, const TFormatSettings& fs, double now,
                         double& value);

}  // namespace zrn
