// Script paths (Windows style: any letter case, "\" or "/") turned into paths of the
// case-sensitive file system, and the file operations the runtime makes on script paths.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zrn {

// Backslashes to "/", then each missing component matched case-insensitively on disk.
std::string OSPATH(const std::string& name);
// The case-insensitive lookup of OSPATH, without the separator change.
std::string RESOLVECASE(const std::string& path);
// Key for case-insensitive name comparison: ASCII plus accented Latin, Greek and Cyrillic
// capitals in two-byte UTF-8 folded to their small letters.
std::string FOLDCASE(const std::string& text);
// "*" and "?" matching, byte-wise ("?" is one byte). Runs in O(len(pattern) * len(name)).
bool WILDMATCH(const std::string& pattern, const std::string& name);

namespace ZRNFS {

// Windows file-attribute bits, as scripts see them.
constexpr int32_t faReadOnly = 0x01;
constexpr int32_t faHidden = 0x02;
constexpr int32_t faSysFile = 0x04;
constexpr int32_t faVolumeId = 0x08;
constexpr int32_t faDirectory = 0x10;
constexpr int32_t faArchive = 0x20;
constexpr int32_t faNormal = 0x80;
constexpr int32_t faSymLink = 0x400;
constexpr int32_t faAnyFile = 0x1FF;

// File-open modes: access in the two low bits, share bits above (accepted and ignored; this
// file system has no share locks).
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyNone = 0x0040;
constexpr uint16_t fmCreate = 0xFF00;

// What a search or FILEGETATTR reports of an OS path (not translated): attributes, size,
// modification time. Links are followed; a dangling link reports on itself.
struct FileFacts {
  int32_t attr = 0;
  int64_t size = 0;
  int64_t mtime = 0;
};
std::optional<FileFacts> file_facts(const std::string& os_path);

bool FILEEXISTS(const std::string& path);
bool DIRECTORYEXISTS(const std::string& path);
// Descriptor (O_CLOEXEC), negative on failure.
int FILEOPEN(const std::string& path, uint32_t mode);
// Creates or empties the file, open for reading and writing; negative on failure.
int FILECREATE(const std::string& path);
bool DELETEFILE(const std::string& path);
bool RENAMEFILE(const std::string& old_path, const std::string& new_path);
bool FORCEDIRECTORIES(const std::string& path);
// Modification time in seconds since 1970 UTC; -1 when missing or a directory.
int64_t FILEAGE(const std::string& path);
// Attribute bits (above); negative when missing.
int32_t FILEGETATTR(const std::string& path);
// 0 on success, else the system's error number.
int32_t FILESETDATE(const std::string& path, int64_t unix_time);
std::string EXPANDFILENAME(const std::string& path);
// 0 on success, else the system's error number (the I/O result the DIRECTORY command reads).
int32_t CHDIR(const std::string& path);

}  // namespace ZRNFS

}  // namespace zrn
