// What the ZIP command and @ZIP do, apart from reading their parameters: queue files, write a
// slot's archive, make self-extracting programs, extract, list. GZIPERROR explains failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "commands/zip/zip_state.h"

namespace zrn {

// Slot n (1 to 8) when it is in use, else nullptr.
TZipHandle* zip_slot(int64_t n);

// Queues one file under the part of its path after the last "/" or "\".
void zip_add_file(TZipHandle& slot, const std::string& path);
// Queues the folder's files (with recursive, also those of its subfolders) under the folder's
// own name. A linked folder that leads back into the walk is not entered again.
void ZIPADDDIR(TZipHandle& slot, const std::string& folder, bool recursive);

struct ZipCloseResult {
  bool ok = true;
  bool error14 = false;  // the write failed (AES) or raised (plain)
};
// Writes the slot's archive and frees the slot in every case.
ZipCloseResult zip_close_slot(TZipHandle& slot);

// Stub bytes then archive bytes into output, through a temporary file, so output may be one
// of the inputs. The output gets the stub's permission bits.
bool ZIPMAKESFX(const std::string& archive, const std::string& stub, const std::string& output);

// EXTRACT and EXTRACTFILE: plain archives without a password through libzip, the others
// through the own reader. folder empty: the current folder.
bool zip_extract(const std::string& archive, const std::string& folder,
                 const std::string& password);
bool zip_extract_file(const std::string& archive, const std::string& entry,
                      const std::string& folder, const std::string& password);

// Entry names for @ZIP; false when the archive is missing or unreadable.
bool zip_archive_names(const std::string& archive, std::vector<std::string>& names);

}  // namespace zrn
