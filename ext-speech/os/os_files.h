// Files with Windows-style access and disposition codes over POSIX descriptors. Paths are UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

inline constexpr uint32_t kAccessRead = 0x80000000u;
inline constexpr uint32_t kAccessWrite = 0x40000000u;
inline constexpr uint32_t kAccessAppend = 4;
inline constexpr uint32_t kCreateAlways = 2;
inline constexpr uint32_t kOpenExisting = 3;
inline constexpr uint32_t kOpenAlways = 4;

// Descriptor or -1. Only access and disposition matter: kAccessRead reads, any other access
// writes (kAccessAppend appending); kCreateAlways creates or truncates, kOpenAlways creates
// when missing, anything else needs an existing file. New files get mode 0600.
int OSFILEOPEN(const std::string& path, uint32_t access, uint32_t disposition);
// Reads until n bytes, the end of the file or an error; true unless the last call failed.
bool OSFILEREAD(int fd, void* buffer, uint32_t n, uint32_t& read);
// True only when all n bytes were written.
bool OSFILEWRITE(int fd, const void* buffer, uint32_t n, uint32_t& written);
// Low 32 bits of the size; 0 when the status cannot be read.
uint32_t OSFILESIZE(int fd);
// The whole size; 0 when the status cannot be read.
uint64_t OSFILESIZE64(int fd);
// Creates the folder and its missing parents.
bool MAKEDIRS(const std::string& path);
// Negative values (failed opens, thread and event pseudo handles) are ignored.
bool OSFILECLOSE(int fd);
// The calling thread's last system error number.
int LASTERROR();

}  // namespace zrn::voice
