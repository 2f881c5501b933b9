// The expansion multiplies the integer mantissa by 2^e or 5^-e in base 10^9 limbs; the largest
// one (a subnormal with a full mantissa) has about 770 digits, so a fixed buffer of 96 limbs
// holds every double and no call allocates for its limbs.
#include "support/numbers.h"

#include <charconv>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>

#include "support/format_settings.h"

namespace zrn {

// One shared object, created on first use. The reference lets callers change it, and the
// conversions below read the decimal separator afresh on each call.
TFormatSettings& FORMATSETTINGS() {
  static TFormatSettings settings;
  return settings;
}

namespace {

constexpr uint32_t kLimbBase = 1000000000u;
constexpr int kMaxLimbs = 96;

// A number in base 10^9, least significant limb first. Only the first used entries hold values;
// the rest are uninitialised.
struct LimbArray {
  uint32_t limb[kMaxLimbs];
  int used = 0;
};

// limbs := limbs * factor (factor below 2^32), least significant limb first.
void MULLIMBS(LimbArray& a, uint32_t factor) {
  uint64_t carry = 0;
  for (int i = 0; i < a.used; ++i) {
    // A limb is below 10^9 and the factor below 2^32, so product plus carry fits in 64 bits.
    uint64_t t = static_cast<uint64_t>(a.limb[i]) * factor + carry;
    a.limb[i] = static_cast<uint32_t>(t % kLimbBase);
    carry = t / kLimbBase;
  }
  // The last carry can exceed one limb, hence a loop. For example, 999999999 * 2 leaves 999999998
  // and appends a limb of 1.
  while (carry != 0) {
    a.limb[a.used++] = static_cast<uint32_t>(carry % kLimbBase);
    carry /= kLimbBase;
  }
}

[[noreturn]] void raise_not_a_float(std::string_view text) {
  throw EConvertError("\"" + std::string(text) + "\" is not a valid floating point value");
}

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// One character is kept, so "0" stays "0"; an empty string stays empty.
void drop_trailing_zeros(std::string& d) {
  std::size_t n = d.size();
  while (n > 1 && d[n - 1] == '0') --n;
  d.resize(n);
}

// "E" and the exponent with at least three digits, "E-" for negative ones.
void append_g_exponent(std::string& out, int32_t e) {
  out.push_back('E');
  if (e < 0) out.push_back('-');
  // Widened before negating, so the lowest int32_t does not overflow. 15 is written E015 and -5 is
  // written E-005.
  std::string digits = std::to_string(e < 0 ? -static_cast<int64_t>(e) : e);
  if (digits.size() < 3) out.append(3 - digits.size(), '0');
  out += digits;
}

}  // namespace

void CHECKFINITE(double x) {
  if (!std::isfinite(x)) throw EMathError("Floating point overflow");
}

// Builds a normalised copy with '.' as the separator, mends it and hands it to from_chars. Only
// spaces are trimmed, and errors quote the text as it was passed in.
double ZRNSTRTOFLOAT(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && text[b] == ' ') ++b;
  while (e > b && text[e - 1] == ' ') --e;
  if (b == e) raise_not_a_float(text);
  const char sep = FORMATSETTINGS().decimal_separator;
  std::string_view s = text.substr(b, e - b);
  std::string n;
  n.reserve(s.size() + 4);
  std::size_t i = 0;
  int mantissa_digits = 0, nonzero_digits = 0;
  bool seen_separator = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.push_back(s[i++]);
  for (; i < s.size() && is_digit(s[i]); ++i) {
    n.push_back(s[i]);
    ++mantissa_digits;
    // Counted so that a true zero can be told from a value that was too small and became zero.
    if (s[i] != '0') ++nonzero_digits;
  }
  if (i < s.size() && s[i] == sep) {
    seen_separator = true;
    n.push_back('.');
    for (++i; i < s.size() && is_digit(s[i]); ++i) {
      n.push_back(s[i]);
      ++mantissa_digits;
      if (s[i] != '0') ++nonzero_digits;
    }
  }
  if (mantissa_digits == 0) {
    // A lone separator is accepted as zero, but a text with neither digit nor separator is not.
    if (!seen_separator) raise_not_a_float(text);
    n.push_back('0');
  }
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    n.push_back('E');
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) n.push_back(s[i++]);
    int exponent_digits = 0;
    for (; i < s.size() && is_digit(s[i]); ++i, ++exponent_digits) n.push_back(s[i]);
    // An exponent mark without digits counts as exponent 0, so "5E" reads as 5.
    if (exponent_digits == 0) n.push_back('0');
  }
  if (i != s.size()) raise_not_a_float(text);

  // Mend the forms the converter refuses: "5." "5.E2" ".5" "-.5".
  if (!n.empty() && n.back() == '.') n.push_back('0');
  // 5.E2 becomes 5.0E2, which reads as 500.
  if (std::size_t at = n.find(".E"); at != std::string::npos) n.insert(at + 1, "0");
  if (!n.empty() && n[0] == '.') n.insert(0, "0");
  if (n.size() >= 2 && (n[0] == '+' || n[0] == '-') && n[1] == '.') n.insert(1, "0");

  // from_chars takes no "+" and is locale-independent.
  const char* first = n.data();
  const char* last = n.data() + n.size();
  if (*first == '+') ++first;
  double v = 0;
  auto r = std::from_chars(first, last, v, std::chars_format::general);
  // Rejects overflow, unread characters and underflow: 1E-400 has a nonzero digit yet no nonzero
  // double, while 0E5 passes as zero.
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v) || (v == 0 && nonzero_digits > 0)) {
    raise_not_a_float(text);
  }
  return v;
}

// Any failure derived from std::exception gives def, which is returned unchecked.
double ZRNSTRTOFLOATDEF(std::string_view text, double def) {
  try {
    return ZRNSTRTOFLOAT(text);
  } catch (const std::exception&) {
    return def;
  }
}

namespace {

// The first max_digits digits of the exact expansion (trailing zeros dropped) and the point.
// Rounding only ever looks at the digit after the ones it keeps, so the formatters ask for one
// digit more than they keep and the lower limbs need no decimal conversion.
void leading_decimal(double x, int32_t max_digits, std::string& digits, int32_t& point) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  int32_t e = static_cast<int32_t>((bits >> 52) & 0x7FF);
  uint64_t m = bits & ((uint64_t{1} << 52) - 1);
  if (e != 0) {
    // A normal double has an implied top bit that is not stored. A subnormal has none and shares
    // the scale of exponent 1.
    m |= uint64_t{1} << 52;
  } else {
    e = 1;
  }
  // 1075 is the bias 1023 plus the 52 fraction bits, which makes m a whole number times 2^e.
  e -= 1075;
  // Each halving saves a multiplication by 5: 0.5 arrives as 2^52 with e = -53 and leaves as 1
  // with e = -1. Zero must be excluded, as its low bit stays clear.
  while (e < 0 && (m & 1) == 0 && m != 0) {
    m >>= 1;
    ++e;
  }
  LimbArray a;
  do {
    a.limb[a.used++] = static_cast<uint32_t>(m % kLimbBase);
    m /= kLimbBase;
  } while (m != 0);
  if (e > 0) {
    int rest = e;
    while (rest > 28) {
      MULLIMBS(a, 1u << 29);
      rest -= 29;
    }
    MULLIMBS(a, 1u << rest);
  } else if (e < 0) {
    // m * 5^-e has the digits of m * 2^e, shifted by -e places.
    int rest = -e;
    while (rest > 12) {
      // 1220703125 is 5^13, the largest power of five that fits in 32 bits.
      MULLIMBS(a, 1220703125u);
      rest -= 13;
    }
    uint32_t f = 1;
    for (int k = 0; k < rest; ++k) f *= 5;
    MULLIMBS(a, f);
  }
  while (a.used > 1 && a.limb[a.used - 1] == 0) --a.used;
  char buf[kMaxLimbs * 9 + 16];
  // The top limb is written without leading zeros; the lower limbs must each be padded to nine
  // digits.
  auto r = std::to_chars(buf, buf + 16, a.limb[a.used - 1]);
  const int32_t top_digits = static_cast<int32_t>(r.ptr - buf);
  // Counted over all limbs, even those the loop below leaves unconverted, because the point
  // depends on the full length.
  const int32_t total = top_digits + 9 * (a.used - 1);
  char* p = r.ptr;
  for (int i = a.used - 2; i >= 0 && p - buf < max_digits; --i) {
    uint32_t v = a.limb[i];
    for (int k = 8; k >= 0; --k) {
      p[k] = static_cast<char>('0' + v % 10);
      v /= 10;
    }
    p += 9;
  }
  // Whole limbs are converted, so up to eight digits too many may be in the buffer.
  digits.assign(buf, static_cast<std::size_t>(std::min<int64_t>(p - buf, max_digits)));
  point = total + (e < 0 ? e : 0);
  drop_trailing_zeros(digits);
}

}  // namespace

void EXACTDECIMAL(double x, std::string& digits, int32_t& point) {
  leading_decimal(x, std::numeric_limits<int32_t>::max(), digits, point);
}

// Keeps count digits, rounding half away from zero. When every kept digit is 9 the result grows by
// one: 996 with point 1 and count 2 becomes 100 with point 2, which is 9.96 to 10.0.
void ROUNDDIGITS(std::string& digits, int32_t& point, int32_t count) {
  if (count >= static_cast<int32_t>(digits.size())) return;
  // The first digit lies more than one place beyond the last one kept, so the value rounds to
  // nothing. A count of 0 still looks at the first digit and can round up to 1.
  if (count < 0) {
    digits.clear();
    return;
  }
  const bool up = digits[count] >= '5';
  digits.resize(count);
  if (!up) return;
  for (int32_t i = count - 1; i >= 0; --i) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  ++point;
}

// Up to 15 significant digits without trailing zeros. Plain notation covers exponents -4 to 14;
// others use E, so 0.0001 stays plain and 0.00001 becomes 1E-005.
std::string ZRNFLOATG(double x) {
  CHECKFINITE(x);
  if (x == 0) return "0";
  const char sep = FORMATSETTINGS().decimal_separator;
  std::string d;
  int32_t p;
  leading_decimal(x, 16, d, p);
  ROUNDDIGITS(d, p, 15);
  drop_trailing_zeros(d);
  // Taken after rounding, since a carry may have moved the point.
  const int32_t e = p - 1;
  const int32_t n = static_cast<int32_t>(d.size());
  std::string out;
  out.reserve(24);
  if (x < 0) out.push_back('-');
  if (e < -4 || e > 14) {
    out.push_back(d[0]);
    if (n > 1) {
      out.push_back(sep);
      out.append(d, 1, std::string::npos);
    }
    append_g_exponent(out, e);
  } else if (p <= 0) {
    out.push_back('0');
    out.push_back(sep);
    // A point of -3 means three zeros between the separator and the first digit.
    out.append(static_cast<std::size_t>(-p), '0');
    out += d;
  } else if (p < n) {
    out.append(d, 0, static_cast<std::size_t>(p));
    out.push_back(sep);
    out.append(d, static_cast<std::size_t>(p), std::string::npos);
  } else {
    out += d;
    // Restores the zeros dropped before the point: digits 15 with point 4 give 1500.
    out.append(static_cast<std::size_t>(p - n), '0');
  }
  return out;
}

std::string ZRNFLOATF(double x, int32_t decimals) {
  CHECKFINITE(x);
  if (decimals < 0) throw EConvertError("Format invalid");
  // More than 18 decimals are not clamped to 18 but replaced by the default of 2.
  if (decimals > 18) decimals = 2;
  const char sep = FORMATSETTINGS().decimal_separator;
  std::string d;
  int32_t p = 0;
  if (x != 0) {
    leading_decimal(x, 19, d, p);
    ROUNDDIGITS(d, p, 18);
  }
  // More than 18 digits before the point switch to exponent form, with decimals unused and no
  // padding: 1e18 gives 1E18.
  if (p > 18) {
    drop_trailing_zeros(d);
    std::string out;
    if (x < 0) out.push_back('-');
    out.push_back(d[0]);
    if (d.size() > 1) {
      out.push_back(sep);
      out.append(d, 1, std::string::npos);
    }
    out.push_back('E');
    out += std::to_string(p - 1);
    return out;
  }
  // p + decimals is the number of digits left to keep. For 0.006 and 2 decimals it is 0; the 6
  // rounds up to 1 and p becomes -1, giving 0.01.
  ROUNDDIGITS(d, p, p + decimals);
  std::string int_part, fraction;
  if (p <= 0) {
    int_part = "0";
    fraction.assign(static_cast<std::size_t>(-p), '0');
    fraction += d;
  } else {
    if (d.size() < static_cast<std::size_t>(p)) d.append(static_cast<std::size_t>(p) - d.size(), '0');
    int_part = d.substr(0, static_cast<std::size_t>(p));
    fraction = d.substr(static_cast<std::size_t>(p));
  }
  // Cuts surplus zeros as well as padding: 0.0004 arrives with three zeros and leaves with two
  // when decimals is 2.
  fraction.resize(static_cast<std::size_t>(decimals), '0');
  std::string text = int_part;
  if (decimals > 0) {
    text.push_back(sep);
    text += fraction;
  }
  // A negative value that rounds to zero loses its sign, so -0.004 with 2 decimals is 0.00.
  if (x < 0 && text.find_first_of("123456789") != std::string::npos) text.insert(0, "-");
  return text;
}

// The spec is an optional '-', a width and an optional '.' with decimals: -10.3 means
// left-aligned, width 10, 3 decimals. A malformed spec or a width above 1000000 returns false with
// out empty.
bool ZRNFORMATSPEC(double x, std::string_view spec, std::string& out) {
  out.clear();
  bool left = false;
  int64_t width = 0;
  int32_t decimals = 2;
  std::size_t i = 0;
  if (i < spec.size() && spec[i] == '-') {
    left = true;
    ++i;
  }
  for (; i < spec.size() && is_digit(spec[i]); ++i) {
    width = width * 10 + (spec[i] - '0');
    if (width > 1000000) return false;
  }
  if (i < spec.size() && spec[i] == '.') {
    // A point without digits means no decimals, while a missing point keeps the default of 2.
    decimals = 0;
    for (++i; i < spec.size() && is_digit(spec[i]); ++i) {
      decimals = decimals * 10 + (spec[i] - '0');
      // The cap prevents overflow on long digit runs; ZRNFLOATF then treats the value as above 18.
      if (decimals > 100000) decimals = 100000;
    }
  }
  if (i != spec.size()) return false;
  std::string text = ZRNFLOATF(x, decimals);
  // Width is a minimum only: longer text is never cut.
  if (static_cast<int64_t>(text.size()) < width) {
    std::string pad(static_cast<std::size_t>(width) - text.size(), ' ');
    text = left ? text + pad : pad + text;
  }
  out = std::move(text);
  return true;
}

}  // namespace zrn
