// Answers to the questions that scripts written for Windows ask of the system (language, special
// folders, volumes, free memory, ...), given from Linux sources. Plain functions without state;
// none raises to the script or shows anything: failures give fixed neutral values.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

class TZRNStringList;
class TZRNBitmap;

// A GUID record as the Windows API lays it out: integer groups kept little-endian in memory, so
// byte 7 of the record is the high byte of D3.
struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  uint8_t D4[8] = {};
};

struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
};

// First preferred language of the user as a tag such as "en-US" (first entry of LANGUAGE), or "".
std::string MACPREFERREDLANG();
// Windows primary language id from LANGUAGE, LC_ALL, LC_MESSAGES, LANG (first non-empty); 9 when
// nothing matches.
int32_t UNIXLANGID();
// The primary language id of a language text (its first two letters); 9 when unknown.
int32_t lang_id_of(const std::string& language);

// Kernel release ("6.1.0-18-amd64"), or "0.0" when it cannot be read.
std::string MACOSVERSION();
// Available memory in KiB (MemAvailable, else MemFree + Inactive), 0 when unreadable.
int64_t MACFREEMEMKB();
// A random version-4 UUID; never fails (falls back to a time-and-counter mix).
void MACUUID4(TGUID& out);
// Rewrites host 19 (OS X) to 3 (UNIX) in the central directory's version-made-by bytes. A file
// that cannot be opened or has no end record is left alone; I/O errors after the open raise.
void MACZIPFIXMADEBY(const std::string& zip_path);
// A Windows special-folder name ("DESKTOP", "APPDATA", ...) mapped to its XDG folder, or "".
std::string XDGDIR(const std::string& name);
// Clears all write bits (read_only) or sets the owner's write bit; false when stat/chmod fail.
bool UNIXSETREADONLY(const std::string& path, bool read_only);
// Volume facts of the file system holding path (not translated here). type_code: 2 fixed,
// 3 network, 4 CD-ROM, 5 RAM disk.
bool UNIXVOLINFO(const std::string& path, int64_t& free_kib, int64_t& total_kib,
                 std::string& type_name, int32_t& type_code, uint64_t& serial);
// Type code of a lower-case file-system type name, as UNIXVOLINFO gives it.
int32_t volume_type_code(const std::string& type_name);

bool NOGUI();
bool GUIAVAILABLE();

// Windows services without a counterpart here: fixed neutral answers.
bool SHUTDOWNWINDOWS(uint32_t flags);
std::string GETPATHTOHHCTRLOCX();
TRect GETDESKTOPRECT();
void ENUMTASKSNT(TZRNStringList* list, const std::string& name);
void ENUMTASKS95(TZRNStringList* list, const std::string& name);
void ENUMMODULESNT(TZRNStringList* list, uint32_t process_id);
void ENUMMODULES95(TZRNStringList* list, uint32_t process_id);
bool ICONTOBITMAP(const std::string& icon_file, int32_t index, int32_t size, TZRNBitmap* bitmap,
                  bool flag);
void SFXPROGRESSBEGIN(int64_t total);
void SFXPROGRESSAT(int64_t position);
void SFXPROGRESSEND();
void SFXCTRPROGRESS(int64_t count);
void USETAPPLICATIONAPPWINDOW();

// Offset added by SFXCTRPROGRESS: the current entry's position inside a self-extracting program.
extern int64_t SFXBASE;

}  // namespace zrn
