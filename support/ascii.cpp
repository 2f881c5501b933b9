/*
 * Copies, compares and trims strings byte by byte with the header's ASCII helpers.
 */
#include "support/ascii.h"

namespace zrn {

std::string ascii_upper_copy(std::string_view s) {
  std::string out(s);
  ascii_upper_in_place(out);
  return out;
}

std::string ascii_lower_copy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = ascii_lower(c);
  return out;
}

void ascii_upper_in_place(std::string& s) {
  for (char& c : s) c = ascii_upper(c);
}

bool ascii_iequal(std::string_view a, std::string_view b) {
  // Case folding never changes the length, so unequal sizes settle it, and b[i] stays in range
  // below.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

// The result points into the caller's bytes and must not outlive them. Input of nothing but blanks
// ends with b == e, an empty view.
std::string_view trim_view(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_trim_char(s[b])) ++b;
  while (e > b && is_trim_char(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace zrn
