// A plain library for the @LIB tests: functions of 0 to 12 word arguments, texts in and out,
// a variadic function, one that writes into the caller's buffer and one that throws.
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <stdexcept>

extern "C" {

uint64_t zero_args() { return 7; }

uint64_t echo(uint64_t x) { return x; }

// Order-sensitive: every argument lands in its own place.
uint64_t weigh12(uint64_t a1, uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                 uint64_t a7, uint64_t a8, uint64_t a9, uint64_t a10, uint64_t a11, uint64_t a12) {
  const uint64_t a[12] = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12};
  uint64_t h = 0;
  for (uint64_t v : a) h = h * 100 + v;
  return h;
}

const char* echo_text(const char* s) { return s; }
uint64_t text_length(const char* s) { return std::strlen(s); }
const char* latin1_text() { return "\xe9t\xe9"; }
const char* null_text() { return nullptr; }

void upcase(char* s) {
  for (; *s; ++s)
    if (*s >= 'a' && *s <= 'z') *s = static_cast<char>(*s - 32);
}

uint64_t sum_var(int count, ...) {
  va_list ap;
  va_start(ap, count);
  uint64_t s = 0;
  for (int i = 0; i < count; ++i) s += va_arg(ap, uint64_t);
  va_end(ap);
  return s;
}

uint64_t thrower() { throw std::runtime_error("fixture failure"); }

}  // extern "C"
