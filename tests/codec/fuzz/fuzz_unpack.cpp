// libFuzzer target: any bytes given to the compiled-script unpacker as the container's script.
// Build with -DZRN_FUZZ=ON and clang; run build/tests/codec/fuzz_unpack.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/codec/compiled_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string blob(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> lines;
  zrn::codec::unpack_compiled_script(blob, lines);
  return 0;
}
