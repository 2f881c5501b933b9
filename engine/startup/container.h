// The script container: the executable with the compiled script appended, or the bundle's
// script file. From its end: "ZRNX0001", the script length L (signed 64-bit little-endian), the
// L script bytes, and in front of them an optional resource section (ovl_res.h).
#pragma once

#include <string>
#include <vector>

namespace zrn {

inline constexpr char kScriptMagic[] = "ZRNX0001";
inline constexpr char kResourceMagic[] = "ZRNR0001";

// The container of this process: MACOVERLAYPATH of MACSELFPATH.
std::string OVLRESPATH();

// Reads the compiled script of the container at `path`. False (nothing reported) for a missing
// or unreadable file, a size of 16 or less, a wrong magic, or L outside 0 < L < size - 16 (L is
// also refused above 2^31 - 1).
bool read_script_container(const std::string& path, std::string& script);

// Command line for the run: argument 0 in double quotes; each further argument after one blank,
// as it is when it is not empty and holds no blank, else in double quotes (inner quotes kept).
std::string build_command_line(const std::vector<std::string>& argv);

}  // namespace zrn
