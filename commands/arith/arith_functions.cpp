// The number @functions: 64-bit integer arithmetic that wraps modulo 2^64 (computed on unsigned
// words, so no overflow is undefined), floating-point arithmetic written by the language's own
// formatters, @FORMAT, @NUMERIC, @RANDOM on the run's seed, and the four comparisons that compare
// as numbers when both sides are numbers and as texts otherwise.
#include <cmath>
#include <cstdint>
#include <new>
#include <string>

#include "commands/arith/float_text.h"
#include "crypto/random.h"
#include "engine/api.h"
#include "support/numbers.h"
#include "support/platform_int.h"
#include "support/text_helpers.h"

namespace zrn {

namespace {

constexpr int32_t kErrInvalidArgument = 13;
constexpr int32_t kErrNonNumeric = 25;
constexpr int32_t kErrArithmetic = 26;
constexpr int32_t kErrNoMemory = 29;

// Memory that cannot be had is error 29, not the end of the process. Other exceptions are
// caught where the handlers compute (what an argument's own nested call raises is not theirs).
template <void (*Handler)(Level&, std::string&)>
void guarded(Level& lv, std::string& r) {
  try {
    Handler(lv, r);
  } catch (const std::bad_alloc&) {
    r.clear();
    ERRNO = kErrNoMemory;
  }
}

// The formatters raise for infinities and NaN (and ZRNFLOATF for a negative count): error 26.
void write_g(double v, std::string& r) {
  try {
    r = ZRNFLOATG(v);
  } catch (const ZrnError&) {
    ERRNO = kErrArithmetic;
  }
}

int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }

bool to_int64(const std::string& text, int64_t& v) {
  try {
    v = TEXTTOINT64(text);
    return true;
  } catch (const ZrnError&) {
    return false;
  }
}

bool to_float(std::string_view text, double& x) { return try_float(text, x); }

// ---- integers ---------------------------------------------------------------------------------

void fn_abs(Level& lv, std::string& r) {
  r = GETARG(lv);
  int64_t v = 0;
  if (!to_int64(r, v)) {
    ERRNO = kErrNonNumeric;  // the argument stays the result
    return;
  }
  // The smallest value negates to itself, as @DIV(n, -1) does.
  if (v < 0) r = STRVAL(wrap(0 - static_cast<uint64_t>(v)));
}

enum class IntOp { kDiff, kDiv, kMod, kProd };

// The operation on two integers; false for a division by zero.
template <IntOp Op>
bool int_op(int64_t a, int64_t b, int64_t& v) {
  const uint64_t ua = static_cast<uint64_t>(a), ub = static_cast<uint64_t>(b);
  switch (Op) {
    case IntOp::kDiff: v = wrap(ua - ub); break;
    case IntOp::kProd: v = wrap(ua * ub); break;
    case IntOp::kDiv:
    case IntOp::kMod:
      if (b == 0) return false;
      if (b == -1) {
        v = Op == IntOp::kDiv ? wrap(0 - ua) : 0;
      } else {
        v = Op == IntOp::kDiv ? a / b : a % b;  // C++ truncates toward zero
      }
      break;
  }
  return true;
}

template <IntOp Op>
void fn_int_arith(Level& lv, std::string& r) {
  const std::string ta = GETARG(lv);
  const std::string tb = GETARG(lv);
  int64_t a = 0, b = 0;
  if (!to_int64(ta, a) || !to_int64(tb, b)) {
    ERRNO = kErrNonNumeric;
    return;
  }
  int64_t v = 0;
  if (!int_op<Op>(a, b, v)) {
    ERRNO = kErrArithmetic;
    return;
  }
  r = STRVAL(v);
}

// Two plain decimals: what reading them as integers leaves is INVALIDVALUE false.
template <IntOp Op>
bool fast_int_arith(std::span<const FastArg> args, std::string& r) {
  int64_t a = 0, b = 0, v = 0;
  if (args.size() != 2 || !plain_decimal(args[0], a) || !plain_decimal(args[1], b) ||
      !int_op<Op>(a, b, v))
    return false;
  assign_int(r, v);
  INVALIDVALUE = false;
  return true;
}

enum class Fold { kMax, kMin, kSum };

template <Fold F>
int64_t fold(int64_t acc, int64_t v) {
  switch (F) {
    case Fold::kMax: return v > acc ? v : acc;
    case Fold::kMin: return v < acc ? v : acc;
    case Fold::kSum: return wrap(static_cast<uint64_t>(acc) + static_cast<uint64_t>(v));
  }
  return acc;
}

template <Fold F>
void fn_max_min_sum(Level& lv, std::string& r) {
  // A first argument that is no number counts as 0 and shows only in OK.
  int64_t acc = GETINTARG(lv);
  INVALIDVALUE = false;
  for (std::string a = GETARG(lv); !a.empty(); a = GETARG(lv)) {
    const int64_t v = VALSTR(a);
    if (INVALIDVALUE) {
      ERRNO = kErrNonNumeric;
      return;
    }
    acc = fold<F>(acc, v);
  }
  r = STRVAL(acc);
}

// Plain decimals (the first may be empty, which reads as 0), up to an empty last argument: an
// empty one before the last would leave the rest of the call unread.
template <Fold F>
bool fast_max_min_sum(std::span<const FastArg> args, std::string& r) {
  int64_t acc = 0, v = 0;
  if (args.empty() || (!args[0].text.empty() && !plain_decimal(args[0], acc))) return false;
  for (size_t i = 1; i < args.size(); ++i) {
    if (args[i].text.empty()) {
      if (i + 1 != args.size()) return false;
      break;
    }
    if (!plain_decimal(args[i], v)) return false;
    acc = fold<F>(acc, v);
  }
  assign_int(r, acc);
  OK = true;
  INVALIDVALUE = false;
  return true;
}

// @RANDOM's bounds use the platform's conversion, which also reads "&" octal and "%" binary.
int64_t int_arg_or_minus_one(Level& lv) {
  int64_t v = -1;
  if (!platform_int64(GETARG(lv), v)) v = -1;
  return v;
}

int64_t RANDOMBELOW(int64_t n) {
  if (n <= 0) return 0;
  if (n < (int64_t{1} << 31)) return LCGRANDOM(GRNDSEED, static_cast<uint32_t>(n));
  const uint64_t a = LCGRANDOM(GRNDSEED, 2147483647u);
  const uint64_t b = LCGRANDOM(GRNDSEED, 2147483647u);
  return static_cast<int64_t>(((a << 31) | b) % static_cast<uint64_t>(n));
}

void fn_random(Level& lv, std::string& r) {
  const int64_t first = int_arg_or_minus_one(lv);
  const int64_t second = int_arg_or_minus_one(lv);
  if (first < 0) {
    ERRNO = kErrInvalidArgument;
  } else if (second < 0) {
    r = STRVAL(RANDOMBELOW(first));
  } else {
    r = STRVAL(RANDOMBELOW(second - first) + first);
  }
  OK = true;
}

// ---- floating point ---------------------------------------------------------------------------

enum class FloatOp { kAdd, kSub, kMul, kDiv };

template <FloatOp Op>
void fn_float_arith(Level& lv, std::string& r) {
  const std::string tx = GETARG(lv);
  const std::string ty = GETARG(lv);
  double x = 0, y = 0;
  if (!to_float(tx, x) || !to_float(ty, y)) {
    ERRNO = kErrNonNumeric;
    return;
  }
  double v = 0;
  switch (Op) {
    case FloatOp::kAdd: v = x + y; break;
    case FloatOp::kSub: v = x - y; break;
    case FloatOp::kMul: v = x * y; break;
    case FloatOp::kDiv: v = x / y; break;
  }
  write_g(v, r);
}

double frac_part(double x) { return x - std::trunc(x); }
double abs_value(double x) { return std::fabs(x); }
double atan_value(double x) { return std::atan(x); }
double cos_value(double x) { return std::cos(x); }
double exp_value(double x) { return std::exp(x); }
double int_part(double x) { return std::trunc(x); }
double ln_value(double x) { return std::log(x); }
double sin_value(double x) { return std::sin(x); }
double sqrt_value(double x) { return std::sqrt(x); }

template <double (*F)(double)>
void fn_float_func(Level& lv, std::string& r) {
  double x = 0;
  if (!to_float(GETARG(lv), x)) {
    ERRNO = kErrNonNumeric;
    return;
  }
  write_g(F(x), r);
}

void fn_fround(Level& lv, std::string& r) {
  const std::string tx = GETARG(lv);
  const int32_t decimals = TEXTTOINTDEF(GETARG(lv), 0);
  double x = 0;
  if (!to_float(tx, x)) {
    ERRNO = kErrNonNumeric;
    return;
  }
  try {
    r = ZRNFLOATF(x, decimals);
  } catch (const ZrnError&) {
    ERRNO = kErrArithmetic;
  }
}

void fn_format(Level& lv, std::string& r) {
  const std::string tx = GETARG(lv);
  const std::string spec = GETARG(lv);
  double x = 0;
  if (!to_float(tx, x)) {
    ERRNO = kErrNonNumeric;
    return;
  }
  try {
    if (!ZRNFORMATSPEC(x, spec, r)) ERRNO = kErrInvalidArgument;
  } catch (const ZrnError&) {
    r.clear();
    ERRNO = kErrArithmetic;
  }
}

void fn_numeric(Level& lv, std::string& r) {
  double x = 0;
  set_truth(r, to_float(GETARG(lv), x));
}

// ---- comparisons ------------------------------------------------------------------------------

int compare_texts(std::string_view a, std::string_view b, bool exact) {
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


// Values that are not both plain decimals: as numbers when both are, else as texts (ASCII case
// folded unless `exact`). Apart, so that the decimals' path stays short.
[[gnu::noinline]] int compare_other_values(std::string_view a, std::string_view b, bool exact) {
  double x = 0, y = 0;
  if (to_float(a, x) && to_float(b, y)) return x < y ? -1 : (x > y ? 1 : 0);
  return compare_texts(a, b, exact);
}

[[gnu::always_inline]] inline int compare_values(const FastArg& a, const FastArg& b, bool exact) {
  int64_t ia = 0, ib = 0;
  if (plain_decimal(a, ia, kExactDecimalDigits) && plain_decimal(b, ib, kExactDecimalDigits))
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
  return compare_other_values(a.text, b.text, exact);
}

bool is_exact(std::string_view option) {
  constexpr std::string_view kExact = "EXACT";
  if (option.size() != kExact.size()) return false;
  for (size_t i = 0; i < option.size(); ++i) {
    const char c = option[i];
    if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) != kExact[i]) return false;
  }
  return true;
}

int compare(Level& lv) {
  const std::string a = GETARG(lv);
  const std::string b = GETARG(lv);
  const bool exact = is_exact(GETARG(lv));
  return compare_values(FastArg{a, 0, 0}, FastArg{b, 0, 0}, exact);
}

enum class Cmp { kEqual, kGreater, kLess, kUnequal };

template <Cmp C>
bool holds(int order) {
  switch (C) {
    case Cmp::kEqual: return order == 0;
    case Cmp::kGreater: return order > 0;
    case Cmp::kLess: return order < 0;
    case Cmp::kUnequal: return order != 0;
  }
  return false;
}

template <Cmp C>
void fn_compare(Level& lv, std::string& r) { set_truth(r, holds<C>(compare(lv))); }

// Up to the three arguments the handler reads (a missing second one reads as empty).
template <Cmp C>
bool test_compare(std::span<const FastArg> args, bool& truth) {
  if (args.empty() || args.size() > 3) return false;
  static constexpr FastArg empty{{}, 0, 0};
  const bool exact = args.size() == 3 && is_exact(args[2].text);
  truth = holds<C>(compare_values(args[0], args.size() > 1 ? args[1] : empty, exact));
  return true;
}

template <Cmp C>
bool fast_compare(std::span<const FastArg> args, std::string& r) {
  bool truth = false;
  if (!test_compare<C>(args, truth)) return false;
  set_truth(r, truth);
  return true;
}

constexpr FunctionEntry kFunctions[] = {
    {48, guarded<fn_abs>},
    {69, guarded<fn_int_arith<IntOp::kDiff>>, fast_int_arith<IntOp::kDiff>},
    {71, guarded<fn_int_arith<IntOp::kDiv>>, fast_int_arith<IntOp::kDiv>},
    {76, guarded<fn_compare<Cmp::kEqual>>, fast_compare<Cmp::kEqual>,
     test_compare<Cmp::kEqual>, nullptr,
     kTrueIfEqual},
    {82, guarded<fn_float_func<abs_value>>},
    {83, guarded<fn_float_arith<FloatOp::kAdd>>},
    {84, guarded<fn_float_func<atan_value>>},
    {85, guarded<fn_float_func<cos_value>>},
    {86, guarded<fn_float_arith<FloatOp::kDiv>>},
    {87, guarded<fn_float_func<exp_value>>},
    {92, guarded<fn_float_func<int_part>>},
    {93, guarded<fn_float_func<ln_value>>},
    {94, guarded<fn_float_arith<FloatOp::kMul>>},
    {97, guarded<fn_format>},
    {98, guarded<fn_float_func<frac_part>>},
    {99, guarded<fn_fround>},
    {101, guarded<fn_float_func<sin_value>>},
    {102, guarded<fn_float_func<sqrt_value>>},
    {103, guarded<fn_float_arith<FloatOp::kSub>>},
    {104, guarded<fn_compare<Cmp::kGreater>>, fast_compare<Cmp::kGreater>,
     test_compare<Cmp::kGreater>, nullptr,
     kTrueIfGreater},
    {114, guarded<fn_compare<Cmp::kLess>>, fast_compare<Cmp::kLess>,
     test_compare<Cmp::kLess>, nullptr,
     kTrueIfLess},
    {119, guarded<fn_max_min_sum<Fold::kMax>>, fast_max_min_sum<Fold::kMax>},
    {121, guarded<fn_max_min_sum<Fold::kMin>>, fast_max_min_sum<Fold::kMin>},
    {122, guarded<fn_int_arith<IntOp::kMod>>, fast_int_arith<IntOp::kMod>},
    {132, guarded<fn_numeric>},
    {138, guarded<fn_int_arith<IntOp::kProd>>, fast_int_arith<IntOp::kProd>},
    {140, guarded<fn_random>},
    {157, guarded<fn_max_min_sum<Fold::kSum>>, fast_max_min_sum<Fold::kSum>},
    {163, guarded<fn_compare<Cmp::kUnequal>>, fast_compare<Cmp::kUnequal>,
     test_compare<Cmp::kUnequal>, nullptr,
     kTrueIfLess | kTrueIfGreater},
};

}  // namespace

const HandlerGroup& arith_group() {
  static const HandlerGroup g{"arith", {}, kFunctions};
  return g;
}

}  // namespace zrn
