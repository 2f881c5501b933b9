// The strict float parser and the formatters of the language. Formatting never goes through the
// platform: the exact decimal expansion of the double is computed and rounded here, so results
// do not depend on the C library or the process locale. The decimal separator comes from
// FORMATSETTINGS() on every call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "support/zrn_error.h"

namespace zrn {

class EConvertError : public ZrnError {
 public:
  explicit EConvertError(const std::string& message) : ZrnError("EConvertError", message) {}
};

class EMathError : public ZrnError {
 public:
  explicit EMathError(const std::string& message) : ZrnError("EMathError", message) {}
};

// Plain decimal forms only; raises EConvertError for anything else, for overflow and for
// underflow of a non-zero mantissa.
double ZRNSTRTOFLOAT(std::string_view text);
double ZRNSTRTOFLOATDEF(std::string_view text, double def);

// General form with at most 15 significant digits; raises EMathError for NaN and infinities.
std::string ZRNFLOATG(double x);
// Fixed form with that many decimals (above 18: 2); raises EMathError for NaN and infinities and
// EConvertError for a negative count.
std::string ZRNFLOATF(double x, int32_t decimals);
// The @FORMAT specification [-]width[.decimals]; false (and an empty text) for a bad one.
bool ZRNFORMATSPEC(double x, std::string_view spec, std::string& out);

// Exact decimal expansion of a finite non-zero x (sign ignored): |x| = 0.digits * 10^point,
// digits without leading or trailing zeros.
void EXACTDECIMAL(double x, std::string& digits, int32_t& point);
// Rounds digits half up at count digits, looking at the first dropped digit only.
void ROUNDDIGITS(std::string& digits, int32_t& point, int32_t count);
void CHECKFINITE(double x);

}  // namespace zrn
