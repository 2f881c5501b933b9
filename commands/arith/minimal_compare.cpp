// Stand-in for the comparison functions until the arithmetic group lands: @EQUAL, @GREATER,
// @LESS, @UNEQUAL compare as numbers when both sides convert, else as texts (ASCII case
// ignored unless EXACT). The arithmetic group, listed later in the registry, replaces them.
#include <cmath>
#include <limits>

#include "engine/api.h"
#include "support/numbers.h"

namespace zrn {

namespace {

int compare_texts(const std::string& a, const std::string& b, bool exact) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (!exact) {
      if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool small_decimal(const std::string& s, int64_t& v) {
  size_t i = s.size() > 0 && s[0] == '-' ? 1 : 0;
  if (i == s.size() || s.size() - i > 15) return false;
  int64_t x = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    x = x * 10 + (s[i] - '0');
  }
  v = s[0] == '-' ? -x : x;
  return true;
}

int compare(Level& lv) {
  const std::string a = GETARG(lv);
  const std::string b = GETARG(lv);
  const bool exact = GETARGUC(lv) == "EXACT";
  // Plain decimal integers of up to 15 digits compare exactly like their doubles, without the
  // float parser.
  int64_t ia = 0, ib = 0;
  if (small_decimal(a, ia) && small_decimal(b, ib)) return ia < ib ? -1 : (ia > ib ? 1 : 0);
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  const double x = ZRNSTRTOFLOATDEF(a, kNan), y = ZRNSTRTOFLOATDEF(b, kNan);
  if (!std::isnan(x) && !std::isnan(y)) return x < y ? -1 : (x > y ? 1 : 0);
  return compare_texts(a, b, exact);
}

void fn_equal(Level& lv, std::string& r) { set_truth(r, compare(lv) == 0); }
void fn_greater(Level& lv, std::string& r) { set_truth(r, compare(lv) > 0); }
void fn_less(Level& lv, std::string& r) { set_truth(r, compare(lv) < 0); }
void fn_unequal(Level& lv, std::string& r) { set_truth(r, compare(lv) != 0); }

constexpr FunctionEntry kFunctions[] = {
    {76, fn_equal}, {104, fn_greater}, {114, fn_less}, {163, fn_unequal}};

}  // namespace

const HandlerGroup& arith_minimal_compare_group() {
  static const HandlerGroup g{"arith-minimal-compare", {}, kFunctions};
  return g;
}

}  // namespace zrn
