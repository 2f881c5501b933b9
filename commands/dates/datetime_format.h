// The date-time pattern language of @DATETIME and its era preprocessing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "commands/dates/civil_date.h"
#include "support/format_settings.h"

namespace zrn {

// Rewrites era letters: runs of "e" become the year (1, 2 or all digits) in double quotes, runs
// of "g" (the era name, of which there is none) vanish; quoted text stays. A format without
// either letter comes back unchanged.
std::string ERAFORMAT(std::string_view format, int64_t year);

// Appends `t` formatted by `format` to `out`. False when the format holds an unquoted "a" that
// begins none of the forms am/pm, a/p and ampm (out is then incomplete).
bool FORMATDATETIME(std::string_view format, const CivilDateTime& t, const TFormatSettings& fs,
                    std::string& out);

}  // namespace zrn
