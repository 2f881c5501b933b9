// Small stateless text and file-name helpers with the script language's rules: its own integer
// grammar, file names split at "/", "\" and ":" alike, environment references written %NAME%.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zrn {

// Set by every VALSTR call: false for a valid or empty text, true otherwise.
extern bool INVALIDVALUE;

std::string STRADJ(std::string_view s);
std::string STRVAL(int64_t v);
int64_t VALSTR(std::string_view s);
bool ZRNFOREIGNINT(std::string_view s);
bool ISURL(std::string_view s);

std::string EXTRACTEXT(std::string_view name);
std::string EXTRACTNAME(std::string_view name);
std::string EXTRACTPATH(std::string_view name);
// The name unchanged when a file or folder of that name exists, else empty (no short names here).
std::string SHORTNAME(std::string_view name);

std::string GETENVIRONMENTVAR(std::string_view name);
std::string EXPANDSTR(std::string_view s);
uint32_t CRCSTRING(std::string_view s);

namespace RTUTILS {
// The next item of source up to sep; source loses the item and the separator.
std::string NEXTITEM(std::string& source, char sep);
// True when at least one file (not a folder) matches the name, wildcards allowed.
bool EXISTS(std::string_view name);
}  // namespace RTUTILS

// A text-file variable: a bound name and, once opened, its descriptor.
struct TTextFile {
  std::string name;
  int fd = -1;
};

// Binds f to "zrnprint.txt" in the user's private temporary folder (made 0700 on the way).
void ASSIGNPRN(TTextFile& f);
// Opens a file bound by ASSIGNPRN for writing: created 0600, truncated, never through a link.
// False (and f.fd -1) when it cannot be had.
bool open_print_file(TTextFile& f);
void close_text_file(TTextFile& f);

}  // namespace zrn
