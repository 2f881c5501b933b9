// Libraries loaded by path and the few system facts the extension asks for.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// Immediate binding, local symbols. On success the handle is remembered as LASTLIB(); on
// failure nullptr, errno set (ENOENT for a missing file, ENOEXEC when the loader refuses it).
void* LIBLOAD(const std::string& path);
void* LIBSYMBOL(void* handle, const char* name);
void* LASTLIB();

// Physical cores counted from the CPU topology in /sys (distinct package and core ids);
// 0 when it cannot be read.
int32_t PHYSICALCORES();
// Two threads per physical core; 8 when the count cannot be read.
int32_t CPUTHREADS();

struct TLocalTime {
  uint16_t year, month, day, hour, minute, second;
};
TLocalTime LOCALTIME();
// Always false here: the extension never runs with raised rights of its own.
bool ISELEVATED();

// The folder of the running program, without a trailing "/"; empty when unknown.
std::string PROGRAMFOLDER();

}  // namespace zrn::voice
