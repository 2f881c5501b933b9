// Small helpers for handling secrets: wiping memory the optimiser cannot drop, and comparing
// MACs, tags and signatures without an early exit.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zrn {

void secure_wipe(void* data, size_t size);
// Overwrites the whole capacity-used part of the string, then empties it.
void secure_wipe(std::string& bytes);

// Equal length and equal bytes; the time depends on the length only.
bool ct_equal(std::string_view a, std::string_view b);
bool ct_equal(const void* a, const void* b, size_t size);

}  // namespace zrn
