// On x86-64 (System V) integer words travel in six registers and then on the stack, which the
// caller cleans up, so a call with twelve words serves functions of any arity up to twelve. The
// pointer is typed variadic so that the call also reports "no vector registers used" to callees
// that are variadic themselves (printf-like functions).
#include "commands/libcall/native_call.h"

namespace zrn {

static_assert(sizeof(void*) == 8 && sizeof(uint64_t) == 8, "machine words are 64 bits");

uint64_t call_native(void* fn, const uint64_t (&args)[kMaxLibArgs], int count) {
  uint64_t a[kMaxLibArgs] = {};
  for (int i = 0; i < count && i < kMaxLibArgs; ++i) a[i] = args[i];
  using AnyWords = uint64_t (*)(...);
  const AnyWords f = reinterpret_cast<AnyWords>(fn);
  return f(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}

}  // namespace zrn
