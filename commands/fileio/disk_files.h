// The script's eight file slots and the console handles, opened by @NEW(FILE) and addressed by
// number from WRITE, WRITELINE, SEEKFILE, CLOSEFILE, @READ, @READLINE and @FILEPOS.
#pragma once

#include <array>
#include <cstdint>

namespace zrn {

struct TDiskFile {
  uint64_t Handle = 0;  // 0: free; else the open descriptor (never 0 to 2)
  bool AtEnd = false;   // a read found the end; cleared only when the slot is opened
};

constexpr int kDiskFileSlots = 8;
// Slot n is entry n - 1.
extern std::array<TDiskFile, kDiskFileSlots> DISKFILE;

// Console handles, fetched from GETSTDHANDLE while 0 (so STDIN, being 0, is fetched every time).
extern uint64_t STDOUT;
extern uint64_t STDIN;

// Closes every open slot and marks all free (run start and run end).
void close_all_disk_files();

}  // namespace zrn
