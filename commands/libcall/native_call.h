// Calling an exported function of a plain library by address with machine-word arguments.
#pragma once

#include <cstdint>

namespace zrn {

constexpr int kMaxLibArgs = 12;

// Calls fn with the first `count` words of args (the rest are passed as 0 and ignored by the
// callee) in the platform's C calling convention and returns the word it left in the result
// register. Exceptions the function raises pass through.
uint64_t call_native(void* fn, const uint64_t (&args)[kMaxLibArgs], int count);

}  // namespace zrn
