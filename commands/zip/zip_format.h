// Reading the records of a ZIP archive held in memory: end record, central directory, local
// headers, the WinZip AES extra block, and the name rules applied before anything is written.
// Every length and offset is checked against the data in 64-bit arithmetic.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

// Little-endian fields at a 0-based offset; the caller makes sure the bytes exist.
uint16_t ZIPWORDAT(std::string_view bytes, uint64_t pos);
uint32_t ZIPDWORDAT(std::string_view bytes, uint64_t pos);
std::string ZIPWORDBYTES(uint32_t value);
std::string ZIPDWORDBYTES(uint32_t value);

// True when the name must not be extracted: absolute, with a drive colon, or with a ".." part.
bool ZIPUNSAFEPATH(const std::string& name);

// Length up to which the end record is sought (a signed executable's certificate table is not).
uint64_t ZIPSCANLIMIT(std::string_view bytes);

struct ZipEocd {
  bool found = false;
  bool zip64 = false;            // a ZIP64 locator or marker was met: refused
  uint32_t count = 0;            // total entries
  uint64_t directory_pos = 0;    // 0-based position of the central directory in the data
  uint64_t base = 0;             // bytes in front of the archive proper (a stub)
};
// Sets GZIPERROR when nothing is found.
ZipEocd ZIPFINDEOCD(std::string_view bytes);

struct ZipCentralEntry {
  std::string name;
  std::string extra;
  uint8_t host = 0;
  uint8_t version_made = 0;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint32_t compressed_size = 0;
  uint32_t uncompressed_size = 0;
  uint32_t external_attributes = 0;
  uint64_t local_pos = 0;        // local header offset plus the base offset
};

struct ZipDirectory {
  bool ok = false;               // false: GZIPERROR says why
  uint64_t base = 0;
  std::vector<ZipCentralEntry> entries;  // a directory that ends early keeps what came before
};
// Loads nothing: finds the end record and walks the directory of the data.
ZipDirectory zip_read_directory(std::string_view bytes);

struct ZipAesInfo {
  bool aes = false;
  uint16_t vendor_version = 0;   // 1 = AE-1 (CRC kept), 2 = AE-2 (CRC 0)
  uint8_t strength = 0;
  uint16_t method = 0;
};
ZipAesInfo ZIPAESEXTRA(std::string_view extra);

// Unix file type in the top 4 bits of the external attributes is a symbolic link. Hosts 3 (Unix)
// and 19 (OS X) both keep Unix modes there.
bool zip_entry_is_link(const ZipCentralEntry& entry);

// Where the entry's data begins, or false with GZIPERROR set (missing or cut local header, or a
// local name that differs from the central one).
bool zip_local_data(std::string_view bytes, const ZipCentralEntry& entry, uint64_t& data_pos);

}  // namespace zrn
