// Builds small ZIP archives byte by byte, with every field open to tampering, for the fault
// fixtures (links, bad names, damaged data, lying sizes, ZIP64 markers).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "commands/zip/zip_format.h"
#include "commands/zip/zip_writer.h"

namespace zrn::test {

struct RawEntry {
  std::string name;
  std::string data;          // plain bytes
  bool deflate = false;
  uint8_t host = 3;
  uint32_t external = 0100644u << 16;
  uint16_t flags = 0;
  int64_t crc = -1;          // -1: the real CRC
  int64_t uncompressed = -1; // -1: the real size
  int64_t compressed = -1;   // -1: the real size
  uint16_t method = 0xFFFF;  // 0xFFFF: 0 or 8 from deflate
  std::string local_name;    // empty: same as name
  std::string stored;        // when not empty: the data bytes exactly as stored
};

inline std::string build_zip(const std::vector<RawEntry>& entries, const std::string& comment = "") {
  std::string local, central;
  for (const RawEntry& e : entries) {
    std::string body = e.stored.empty() ? (e.deflate ? ZIPDEFLATE(e.data) : e.data) : e.stored;
    const uint32_t crc = e.crc >= 0 ? static_cast<uint32_t>(e.crc)
                                    : static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(e.data.data()),
                                                                  static_cast<uInt>(e.data.size())));
    const uint32_t usize = e.uncompressed >= 0 ? static_cast<uint32_t>(e.uncompressed)
                                               : static_cast<uint32_t>(e.data.size());
    const uint32_t csize = e.compressed >= 0 ? static_cast<uint32_t>(e.compressed)
                                             : static_cast<uint32_t>(body.size());
    const uint16_t method = e.method != 0xFFFF ? e.method : (e.deflate ? 8 : 0);
    const std::string lname = e.local_name.empty() ? e.name : e.local_name;
    auto common = [&](const std::string& n) {
      return ZIPWORDBYTES(20) + ZIPWORDBYTES(e.flags) + ZIPWORDBYTES(method) + ZIPWORDBYTES(0) +
             ZIPWORDBYTES(33) + ZIPDWORDBYTES(crc) + ZIPDWORDBYTES(csize) + ZIPDWORDBYTES(usize) +
             ZIPWORDBYTES(static_cast<uint32_t>(n.size())) + ZIPWORDBYTES(0);
    };
    const uint32_t offset = static_cast<uint32_t>(local.size());
    local += ZIPDWORDBYTES(0x04034B50) + common(lname) + lname + body;
    central += ZIPDWORDBYTES(0x02014B50) + ZIPWORDBYTES(20u | (uint32_t(e.host) << 8)) +
               common(e.name) + ZIPWORDBYTES(0) + ZIPWORDBYTES(0) + ZIPWORDBYTES(0) +
               ZIPDWORDBYTES(e.external) + ZIPDWORDBYTES(offset) + e.name;
  }
  const uint32_t n = static_cast<uint32_t>(entries.size());
  return local + central + ZIPDWORDBYTES(0x06054B50) + ZIPWORDBYTES(0) + ZIPWORDBYTES(0) +
         ZIPWORDBYTES(n) + ZIPWORDBYTES(n) + ZIPDWORDBYTES(static_cast<uint32_t>(central.size())) +
         ZIPDWORDBYTES(static_cast<uint32_t>(local.size())) +
         ZIPWORDBYTES(static_cast<uint32_t>(comment.size())) + comment;
}

}  // namespace zrn::test
