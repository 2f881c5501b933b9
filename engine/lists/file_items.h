// Directory entries as list items: the filter that LIST FILELIST and @FILE set from attribute
// letters, and the item text of one entry (name, size, time, attributes joined by FIELDSEP).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

struct TSearchRec;

struct TFileFilter {
  int32_t mask = 0;  // 1 read-only, 2 hidden, 4 system, 16 folder, 32 archive, 128 normal
  bool folders_only = false;
  bool recursive = false;
  bool with_name = false;
  bool with_long_name = false;
  bool with_size = false;
  bool with_time = false;
  bool with_attributes = false;
};
// Holds the letters of the last SETFILEFILTER until the next one.
extern TFileFilter FILEFILTER;

// Clears the filter, reads the letters (any case; others ignored) and returns the mask.
int32_t SETFILEFILTER(std::string_view letters);
// The entry's item text under FILEFILTER, empty when the filter leaves it out.
std::string FILEITEMTEXT(const std::string& prefix, const TSearchRec& entry);
// A name holding CR or LF would turn into two list items (and two names for whoever reads the
// list back), so the producers of name lists leave such names out.
bool name_breaks_lines(std::string_view name);
// URLs give no file item.
std::string URLFILEITEM(std::string_view url);

// Seconds since 1970 UTC as a date-time number: days since 30 December 1899, local time.
double unix_to_local_datetime(int64_t unix_time);

}  // namespace zrn
