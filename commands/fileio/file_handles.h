// A thin file-handle layer in the shape of the Windows file calls (access mask, disposition,
// standard-handle codes) over plain descriptors. No operation raises: every failure is a result.
#pragma once

#include <cstdint>
#include <string>

namespace zrn {

constexpr uint32_t GENERIC_READ = 0x80000000u;
constexpr uint32_t GENERIC_WRITE = 0x40000000u;

constexpr uint32_t CREATE_ALWAYS = 2;
constexpr uint32_t OPEN_EXISTING = 3;
constexpr uint32_t OPEN_ALWAYS = 4;

constexpr uint32_t FILE_BEGIN = 0;
constexpr uint32_t FILE_CURRENT = 1;
constexpr uint32_t FILE_END = 2;

constexpr uint64_t kInvalidHandle = ~uint64_t{0};

// Opens `name` (a script path, translated by the file-system layer) by `disposition`; the
// descriptor, or kInvalidHandle. Share mode, security, attributes and template are accepted for
// the call's shape and ignored. Directories are refused, and the descriptor is never one of the
// standard descriptors 0 to 2 (a handle 0 means "free" to the slots above this layer).
uint64_t CREATEFILE(const std::string& name, uint32_t access, uint32_t share, void* security,
                    uint32_t disposition, uint32_t attributes, uint64_t templ);
// Moves the position by `offset` from `origin`; the new position, or -1 on failure. Positions
// are kept in 64 bits, so files beyond 4 GiB report true positions.
int64_t SETFILEPOINTER(uint64_t handle, int64_t offset, uint32_t origin);
// Up to `count` bytes; true with the count read (0 at the end), false with 0 on failure.
bool READFILE(uint64_t handle, void* buffer, uint32_t count, uint32_t& read);
// Writes all `count` bytes, resuming after partial writes and interruptions; false when the
// system refused some of them (`written` then holds what did reach the file). A reader that went
// away gives false, never a process-ending signal.
bool WRITEFILE(uint64_t handle, const void* data, uint32_t count, uint32_t& written);
// -10 standard input (0), -11 standard output (1), -12 standard error (2), anything else 0.
uint64_t GETSTDHANDLE(int32_t code);
bool CLOSEHANDLE(uint64_t handle);

// Bytes between the position and the end of a regular file, or -1 when the descriptor is not a
// regular file or its size says nothing (files of the proc kind report size 0).
int64_t bytes_left(uint64_t handle);

// Opens /dev/null on each of the descriptors 0 to 2 that is closed, so a file opened later can
// never be given a standard descriptor's number.
void ensure_standard_descriptors();

}  // namespace zrn
