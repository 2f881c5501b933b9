// Writers of ZIP archives: the own AES writer (WinZip AE-2, AES-256, deflated when that makes
// an entry smaller) and the plain writer over libzip. Both stay within the 32-bit format:
// no ZIP64, at most 65,535 entries, sizes and offsets below 4 GiB.
#pragma once

#include <string>
#include <string_view>

#include "commands/zip/zip_state.h"

namespace zrn {

// Raw deflate (default level, window bits -15, memory level 8); empty on failure.
std::string ZIPDEFLATE(std::string_view in);

// Writes the slot's archive with AES; false with GZIPERROR set. Nothing is written when a
// source is missing or a limit is passed.
bool ZIPWRITEAES(const TZipHandle& slot);

// Writes the slot's archive through libzip. Missing sources are left out and reported
// (missing = true, GZIPERROR names the last one); false when the archive could not be written
// (GZIPERROR holds the reason).
bool zip_write_plain(const TZipHandle& slot, bool& missing);

}  // namespace zrn
