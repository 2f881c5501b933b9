// The SHA-256 block functions behind Sha256: a portable one and one using the processor's SHA
// instructions, picked once at run time. Exposed so tests can check both give the same state.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zrn::detail {

using Sha256Compress = void (*)(uint32_t state[8], const uint8_t* blocks, size_t count);

void sha256_compress_portable(uint32_t state[8], const uint8_t* blocks, size_t count);
// nullptr when the processor lacks the SHA extensions.
Sha256Compress sha256_compress_accelerated();

}  // namespace zrn::detail
