#include "commands/arith/float_text.h"

#include "support/format_settings.h"
#include "support/numbers.h"

namespace zrn {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Blanks, sign, digits, separator, digits, then E with sign and digits, blanks: the forms the
// parser may accept. Values out of range are still refused by the parser itself.
bool float_grammar(std::string_view s, char sep) {
  size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  for (; i < n && is_digit(s[i]); ++i) ++digits;
  bool point = false;
  if (i < n && s[i] == sep) {
    point = true;
    for (++i; i < n && is_digit(s[i]); ++i) ++digits;
  }
  if (digits == 0 && !point) return false;
  if (i < n && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    while (i < n && is_digit(s[i])) ++i;
  }
  return i == n;
}

}  // namespace

bool try_float(std::string_view text, double& x) {
  if (!float_grammar(text, FORMATSETTINGS().decimal_separator)) return false;
  try {
    x = ZRNSTRTOFLOAT(text);
    return true;
  } catch (const EConvertError&) {
    return false;
  }
}

}  // namespace zrn
