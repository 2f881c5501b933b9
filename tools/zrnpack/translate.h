// Readable script -> compiled lines: one statement a line; a first word that is a built-in
// command becomes "_" + its opcode character; "@NAME(" of a built-in function outside double
// quotes becomes "@_" + its code byte; "#" lines become empty lines so line numbers match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zrn::pack {

std::string translate_line(std::string_view line);
// Splits at LF, CR LF or CR (a leading UTF-8 byte-order mark is dropped) and translates each line.
std::vector<std::string> translate_source(std::string_view source);
// Splits without translating (for scripts already in compiled form).
std::vector<std::string> split_source(std::string_view source);

}  // namespace zrn::pack
