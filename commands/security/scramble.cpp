// The seed constant comes from the build (commands/CMakeLists.txt) so that it is not fixed in
// the sources; the default value keeps texts scrambled by earlier builds readable.
#include "commands/security/scramble.h"

#include "crypto/random.h"
#include "support/utf8.h"

#ifndef ZRN_SCRAMBLE_SEED
#error "ZRN_SCRAMBLE_SEED must be set by the build"
#endif

namespace zrn {

uint32_t scramble_default_seed() { return static_cast<uint32_t>(ZRN_SCRAMBLE_SEED); }

std::string scramble_text(std::string_view text, uint32_t seed) {
  bool single_bytes = false;
  std::string bytes = U8TOCP1252(text, single_bytes);
  if (!single_bytes) bytes.assign(text);
  uint32_t state = seed;
  for (char& c : bytes) {
    const uint32_t mask = LCGRANDOM(state, 128) | 128;
    c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
  }
  return single_bytes ? CP1252TOU8(bytes) : bytes;
}

}  // namespace zrn
