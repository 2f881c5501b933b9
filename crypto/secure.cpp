// Wiping and constant-time comparison.
#include "crypto/secure.h"

#include <string.h>

#include <cstdint>

namespace zrn {

void secure_wipe(void* data, size_t size) {
  if (data != nullptr && size > 0) explicit_bzero(data, size);
}

void secure_wipe(std::string& bytes) {
  // Growing to the capacity zero-fills the spare part too, which may hold older contents.
  bytes.resize(bytes.capacity());
  secure_wipe(bytes.data(), bytes.size());
  bytes.clear();
}

bool ct_equal(const void* a, const void* b, size_t size) {
  const volatile uint8_t* pa = static_cast<const volatile uint8_t*>(a);
  const volatile uint8_t* pb = static_cast<const volatile uint8_t*>(b);
  uint8_t diff = 0;
  for (size_t i = 0; i < size; ++i) diff |= pa[i] ^ pb[i];
  return diff == 0;
}

bool ct_equal(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return ct_equal(a.data(), b.data(), a.size());
}

}  // namespace zrn
