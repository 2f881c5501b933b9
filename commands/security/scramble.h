// The old byte scramble of @ENCRYPT: each byte XORed with a mask of 128 to 255 drawn from the
// seeded generator. It hides text from a casual look only; anyone with the seed (or the built-in
// default) undoes it. It is obfuscation, not encryption.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// The seed used when the mode word is not an integer; a build setting (ZRN_SCRAMBLE_SEED).
uint32_t scramble_default_seed();

// Scrambles (and, applied again with the same seed, restores) the text. Text that has a
// Windows-1252 form is scrambled in that form and returned as UTF-8; other text byte for byte.
std::string scramble_text(std::string_view text, uint32_t seed);

}  // namespace zrn
