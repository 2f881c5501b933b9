// The runtime's own ZIP reader: archives with WinZip AES entries and archives behind a stub
// program. Every entry is checked (name, link, local header, method, encryption) before the
// first file is written; data is inflated only up to its declared size and its CRC is checked.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zrn {

// Whole file as bytes (script path, translated); raises ZrnError when it cannot be read.
std::string LOADFILEBYTES(const std::string& path);
// Creates or replaces the file by the shared safe save, so a failure leaves the old file as it
// was; raises ZrnError on failure.
void zip_save_replacing(const std::string& path, std::string_view bytes);
// A file (not a folder) exists at the script path, links followed.
bool zip_file_exists(const std::string& path);
// The file opens, holds at least 4 bytes and begins with a local file header.
bool ISZIPFILE(const std::string& path);

// Raw inflate (window bits -15, 16384-byte chunks). False for a damaged or unfinished stream
// or when the output would exceed max_out.
bool ZIPINFLATE(std::string_view in, uint64_t max_out, std::string& out);

// Appends the entry names in directory order; false with GZIPERROR set.
bool ZIPLISTNAMES(const std::string& archive, std::vector<std::string>& names);
// Every entry passes the checks for plain extraction (no link, sound local header, same name).
bool ZIPCHECKARCHIVE(const std::string& archive);
// Extracts every entry (entry empty) or the entries named entry, ignoring letter case.
bool ZIPEXTRACT(const std::string& archive, const std::string& folder,
                const std::string& password, const std::string& entry);

}  // namespace zrn
