// Attribute letters to a search filter, and directory entries to item texts.
#include "engine/lists/file_items.h"

#include <ctime>

#include "engine/run/run_state.h"
#include "support/ascii.h"
#include "support/find_files.h"
#include "support/numbers.h"

namespace zrn {

// Turns a string of attribute letters into a search filter and directory entries into list item
// texts. SETFILEFILTER rebuilds the shared FILEFILTER from a letter table, and FILEITEMTEXT reads
// it for each entry, so the filter has to be set before entries are formatted and a later call
// changes what the next entries give. An entry the filter refuses yields an empty string.
TFileFilter FILEFILTER;

namespace {

struct LetterEffect {
  char letter;
  int32_t mask;
  bool folders_only;
  bool recursive;
  bool TFileFilter::*flag;  // an output flag, or nullptr
};

constexpr LetterEffect kLetters[] = {
    {'*', 16, true, true, nullptr},
    {'A', 32, false, false, nullptr},
    {'D', 16, true, false, nullptr},
    {'F', 0, false, false, &TFileFilter::with_name},
    {'H', 2, false, false, nullptr},
    {'L', 0, false, false, &TFileFilter::with_long_name},
    {'N', 128, false, false, nullptr},
    {'R', 1, false, false, nullptr},
    {'S', 4, false, false, nullptr},
    {'T', 0, false, false, &TFileFilter::with_time},
    {'Y', 0, false, false, &TFileFilter::with_attributes},
    {'Z', 0, false, false, &TFileFilter::with_size},
};

struct AttributeLetter {
  int32_t bit;
  char letter;
};
// Table order is letter order in the text: Attr 33 (1 + 32) gives "RA".
constexpr AttributeLetter kAttributeLetters[] = {
    {1, 'R'}, {2, 'H'}, {4, 'S'}, {16, 'D'}, {32, 'A'}, {128, 'N'}, {256, 'T'}, {2048, 'C'},
    {4096, 'O'},
};

}  // namespace

int32_t SETFILEFILTER(std::string_view letters) {
  FILEFILTER = TFileFilter{};
  for (const char letter : letters) {
    const char c = ascii_upper(letter);
    for (const LetterEffect& e : kLetters) {
      if (e.letter != c) continue;
      // Each letter adds its bit once, however often it is written.
      FILEFILTER.mask |= e.mask;
      FILEFILTER.folders_only = FILEFILTER.folders_only || e.folders_only;
      FILEFILTER.recursive = FILEFILTER.recursive || e.recursive;
      if (e.flag) FILEFILTER.*(e.flag) = true;
    }
  }
  // Attributes do not count as a main field here: "Y" alone gives name and attributes, while "T"
  // alone gives just the time.
  if (!FILEFILTER.with_time && !FILEFILTER.with_size && !FILEFILTER.with_long_name)
    FILEFILTER.with_name = true;
  return FILEFILTER.mask;
}

double unix_to_local_datetime(int64_t unix_time) {
  const time_t t = static_cast<time_t>(unix_time);
  struct tm local {};
  int64_t offset = 0;
  // The offset is the one valid at that moment, daylight saving included; if the conversion fails
  // it stays 0 and the result is UTC.
  if (::localtime_r(&t, &local)) offset = local.tm_gmtoff;
  // 25569 is the day number of 1 January 1970, so 86400 with offset 0 gives 25570.0.
  return static_cast<double>(unix_time + offset) / 86400.0 + 25569.0;
}

std::string FILEITEMTEXT(const std::string& prefix, const TSearchRec& entry) {
  const TFileFilter& f = FILEFILTER;
  const bool folder = (entry.Attr & 16) != 0;
  // With folders_only the other mask bits do not matter: "DH" (mask 18) passes a folder whether
  // hidden or not. Otherwise one shared bit is enough: "RH" (mask 3) passes a read-only entry that
  // is not hidden.
  const bool passes = f.mask == 0 || (f.folders_only && folder) ||
                      (!f.folders_only && (entry.Attr & f.mask) != 0);
  if (!passes || name_breaks_lines(entry.Name) || name_breaks_lines(prefix)) return {};
  std::string t;
  auto field = [&](const std::string& s) { (t += s) += FIELDSEP; };
  if (f.with_name) field(prefix + entry.Name);
  if (f.with_long_name) field(prefix + entry.Name);
  if (f.with_size) field(std::to_string(entry.Size));
  if (f.with_time) field(ZRNFLOATG(unix_to_local_datetime(entry.Time)));
  if (f.with_attributes) {
    std::string a;
    for (const AttributeLetter& l : kAttributeLetters)
      if (entry.Attr & l.bit) a += l.letter;
    field(a);
  }
  // Takes off one character, which is the separator behind the last field as long as FIELDSEP is
  // one character long.
  if (!t.empty()) t.pop_back();
  return t;
}

bool name_breaks_lines(std::string_view name) { return name.find_first_of("\r\n") != std::string_view::npos; }

std::string URLFILEITEM(std::string_view url) {
  (void)url;
  return {};
}

}  // namespace zrn
