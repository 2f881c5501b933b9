// libFuzzer target: the record parsing of the own ZIP reader on arbitrary bytes (end record,
// directory walk, local headers, AES extra blocks, bounded inflate). Crashes and sanitizer
// reports are the failures; inputs found are kept beside this file as regression fixtures.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "commands/zip/zip_format.h"
#include "commands/zip/zip_state.h"

namespace zrn {
// zip_state.cpp pulls in the path translation; the parser needs only the failure text.
std::string GZIPERROR;
}  // namespace zrn

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  zrn::ZipDirectory d = zrn::zip_read_directory(bytes);
  for (const zrn::ZipCentralEntry& e : d.entries) {
    zrn::ZIPAESEXTRA(e.extra);
    zrn::ZIPUNSAFEPATH(e.name);
    uint64_t pos = 0;
    if (!zrn::zip_local_data(bytes, e, pos)) continue;
    // Inflate as the reader does, never past the declared size (capped for the fuzzer).
    z_stream zs{};
    if (inflateInit2(&zs, -15) != Z_OK) continue;
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + pos));
    zs.avail_in = e.compressed_size;
    std::string out(e.uncompressed_size < (1u << 20) ? e.uncompressed_size + 1 : (1u << 20), '\0');
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    inflate(&zs, Z_FINISH);
    inflateEnd(&zs);
  }
  return 0;
}
