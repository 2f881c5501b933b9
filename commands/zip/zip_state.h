// State shared by the ZIP command, @ZIP and the archive reader and writer: the eight archive
// slots, the French text of the last failure, and the path translation hook.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace zrn {

struct TZipEntry {
  std::string source;  // as the script gave it
  std::string name;    // entry name in the archive
};

struct TZipHandle {
  bool in_use = false;
  std::string archive;
  std::string password;
  std::vector<TZipEntry> entries;
};

constexpr int kZipSlots = 8;
extern std::array<TZipHandle, kZipSlots> ZIPH;  // slot n is ZIPH[n - 1]
extern std::string GZIPERROR;

// Script path -> file-system path (OSPATH; replaceable in tests).
using ZipPathMap = std::string (*)(const std::string&);
extern ZipPathMap zip_os_path;

// Run start and run end: every slot free and empty.
void zip_reset_slots();

}  // namespace zrn
