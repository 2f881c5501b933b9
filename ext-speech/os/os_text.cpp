// ICU for case, classes and decomposition.
#include "ext-speech/os/os_text.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

#include <atomic>

namespace zrn::voice {
namespace {

// 0 = not computed yet. Racing writers store the same value.
struct CaseCache {
  // Classifies and case-maps single UTF-16 units and converts whole strings with ICU. CASEMAP
  // settles ASCII by arithmetic and looks other units up in these process-wide tables, asking
  // map_with_icu on a miss; LOWERCHARS and UPPERCHARS apply it in place. The tables are created at
  // first use, so no start-up order is needed, and the classifiers and converters keep no state of
  // their own.
  std::atomic<char16_t> upper[65536];
  std::atomic<char16_t> lower[65536];
};

CaseCache& cache() {
  // The parentheses after CaseCache zero both tables, which the "not computed yet" mark depends
  // on. Initialisation of a local static is thread-safe, so racing first callers get the same
  // object.
  static CaseCache* c = new CaseCache();  // never destroyed: threads use it until exit
  return *c;
}

char16_t map_with_icu(char16_t unit, bool upper) {
  UChar source[1] = {static_cast<UChar>(unit)};
  UChar result[4];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = upper ? u_strToUpper(result, 4, source, 1, "", &status)
                          : u_strToLower(result, 4, source, 1, "", &status);
  // A mapping that grows is refused, because callers replace units in place: U+00DF in upper case
  // is "SS", so n is 2 and the unit comes back unchanged.
  if (U_FAILURE(status) || n != 1) return unit;
  return static_cast<char16_t>(result[0]);
}

}  // namespace

char16_t CASEMAP(char16_t unit, bool upper) {
  if (unit < 128) {
    if (upper && unit >= u'a' && unit <= u'z') return static_cast<char16_t>(unit - 32);
    if (!upper && unit >= u'A' && unit <= u'Z') return static_cast<char16_t>(unit + 32);
    return unit;
  }
  std::atomic<char16_t>& slot = upper ? cache().upper[unit] : cache().lower[unit];
  // Relaxed order is enough, as a slot guards no other data; a thread that misses a store merely
  // computes the mapping again.
  char16_t mapped = slot.load(std::memory_order_relaxed);
  // 0 can mark an empty slot because U+0000 is ASCII and has already returned above.
  if (mapped != 0) return mapped;
  // A surrogate is half of a character and has no mapping alone, so it is stored as itself.
  mapped = (unit >= 0xD800 && unit <= 0xDFFF) ? unit : map_with_icu(unit, upper);
  slot.store(mapped, std::memory_order_relaxed);
  return mapped;
}

void LOWERCHARS(char16_t* buffer, size_t n) {
  for (size_t i = 0; i < n; ++i) buffer[i] = CASEMAP(buffer[i], false);
}

void UPPERCHARS(char16_t* buffer, size_t n) {
  for (size_t i = 0; i < n; ++i) buffer[i] = CASEMAP(buffer[i], true);
}

// Letters with their marks, as the predefined letter set has them; alphanumerics add numbers.
bool ISLETTERCHAR(char16_t unit) {
  if (unit < 128) return (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z');
  if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  // The mark mask lets a combining accent such as U+0301 count as a letter, so decomposed text is
  // classed like composed text.
  return (U_GET_GC_MASK(unit) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool ISALNUMCHAR(char16_t unit) {
  if (unit < 128) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'A' && unit <= u'Z') ||
           (unit >= u'a' && unit <= u'z');
  }
  if (unit >= 0xD800 && unit <= 0xDFFF) return false;
  // The number mask is wider than decimal digits: U+00BD, the fraction one half, passes too.
  return (U_GET_GC_MASK(unit) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

size_t DECOMPOSE(const char16_t* source, size_t n, char16_t* destination, size_t capacity) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
  if (U_FAILURE(status) || n == 0) return 0;
  std::u16string out(n * 4 + 8, u'\0');
  status = U_ZERO_ERROR;
  int32_t len = unorm2_normalize(nfd, reinterpret_cast<const UChar*>(source),
                                 static_cast<int32_t>(n), reinterpret_cast<UChar*>(out.data()),
                                 static_cast<int32_t>(out.size()), &status);
  // On overflow ICU still returns the length it needs, so the second pass gets a buffer of exactly
  // that size. The status must be reset first, because ICU functions do nothing when handed a
  // failure.
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.assign(static_cast<size_t>(len), u'\0');
    status = U_ZERO_ERROR;
    len = unorm2_normalize(nfd, reinterpret_cast<const UChar*>(source), static_cast<int32_t>(n),
                           reinterpret_cast<UChar*>(out.data()), len, &status);
  }
  if (U_FAILURE(status) || len < 0) return 0;
  size_t length = static_cast<size_t>(len);
  if (destination == nullptr) return length;
  // U+00E9 decomposes into e and U+0301, length 2; with a capacity of 1 only the e is copied and 1
  // is returned. No terminator is added.
  if (length > capacity) length = capacity;
  for (size_t i = 0; i < length; ++i) destination[i] = out[i];
  return length;
}

std::u16string UTF16OF(const std::string& utf8) {
  // UTF-16 never needs more units than UTF-8 has bytes (four bytes make at most two units), so
  // this fits without a second pass.
  std::u16string out(utf8.size() + 1, u'\0');
  int32_t len = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                       &len, utf8.data(), static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr,
                       &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(len));
  return out;
}

std::string UTF8OF(const std::u16string& utf16) {
  // Three bytes per unit are enough: a surrogate pair needs four for its two units, and a lone
  // surrogate becomes U+FFFD, which takes three.
  std::string out(utf16.size() * 3 + 1, '\0');
  int32_t len = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &len,
                     reinterpret_cast<const UChar*>(utf16.data()),
                     static_cast<int32_t>(utf16.size()), 0xFFFD, nullptr, &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<size_t>(len));
  return out;
}

void TEXTSERVICESINIT() {
  // ICU's property tables are built in; touching them once keeps the first call from paying.
  (void)u_charType(0xE9);
}

}  // namespace zrn::voice
