// The script-visible LCG and the system random bytes. getrandom needs no descriptor and works
// before /dev is mounted; it is retried on EINTR and short reads until the buffer is full.
#include "crypto/random.h"

#include <errno.h>

#include <atomic>

#include "crypto/secure.h"
#include "platform/os/syscalls.h"

namespace zrn {
namespace {

bool system_random(void* buffer, size_t size) {
  uint8_t* p = static_cast<uint8_t*>(buffer);
  while (size > 0) {
    const ssize_t got = os::sys().getrandom(p, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return false;
    p += got;
    size -= size_t(got);
  }
  return true;
}

std::atomic<RandomSource> g_source{system_random};

}  // namespace

uint32_t LCGRANDOM(uint32_t& seed, uint32_t range) {
  seed = seed * 134775813u + 1u;
  return uint32_t((uint64_t(seed) * uint64_t(range)) >> 32);
}

std::string ZRNRANDBYTES(int32_t count) {
  if (count <= 0) return {};
  std::string out(size_t(count), '\0');
  if (!g_source.load()(out.data(), out.size())) {
    secure_wipe(out);
    throw EZrnRandom();
  }
  return out;
}

RandomSource set_random_source(RandomSource source) {
  return g_source.exchange(source ? source : system_random);
}

}  // namespace zrn
