// The language's integer grammar, file-name splitting, environment expansion, CRC-32 and the
// print file. The print file keeps its fixed name, so it lives in a folder only this user can
// enter: a fixed name in a shared folder could be replaced by another user's link.
#include "support/text_helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdlib>

#include "support/ascii.h"
#include "support/find_files.h"
#include "support/os_path.h"

namespace zrn {

bool INVALIDVALUE = false;

namespace {

inline bool is_name_separator(char c) { return c == '/' || c == '\\' || c == ':'; }

// The grammar of VALSTR without the foreign-prefix test: false for any violation.
bool parse_integer(std::string_view s, int64_t& out) {
  if (s.size() >= 256) return false;
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    negative = s[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < s.size() && (s[i] == '$' || s[i] == 'x' || s[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= s.size()) return false;
  uint64_t value = 0;
  if (hex) {
    for (; i < s.size(); ++i) {
      int d = hex_digit(s[i]);
      if (d < 0) return false;
      if (value > (UINT64_MAX >> 4)) return false;
      value = (value << 4) | static_cast<uint64_t>(d);
    }
    // All 64 bits are the two's complement pattern; a minus sign negates it (modulo 2^64).
    out = static_cast<int64_t>(negative ? (~value + 1) : value);
    return true;
  }
  const uint64_t limit = negative ? (uint64_t{1} << 63) : (uint64_t{1} << 63) - 1;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    uint64_t d = static_cast<uint64_t>(s[i] - '0');
    if (value > (limit - d) / 10) return false;
    value = value * 10 + d;
  }
  out = static_cast<int64_t>(negative ? (~value + 1) : value);
  return true;
}

std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// A folder that is a real folder (not a link), owned by this user and closed to everybody else;
// one of ours with wider rights is narrowed.
bool make_private_folder(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
    return false;
  }
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
  return true;
}

std::string temp_base() {
  const char* t = std::getenv("TMPDIR");
  std::string base = (t != nullptr && *t != '\0') ? t : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

// The user's private temporary folder with its trailing separator, made once per process. When
// the usual name is taken by someone else, a fresh unpredictable folder is used instead.
const std::string& private_temp_folder() {
  static const std::string folder = [] {
    std::string base = temp_base();
    std::string uid = std::to_string(::geteuid());
    std::string path = base + "/zrnrun-" + uid;
    if (make_private_folder(path)) return path + "/";
    std::string pattern = base + "/zrnrun-" + uid + "-XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) return pattern + "/";
    return path + "/";
  }();
  return folder;
}

}  // namespace

std::string STRADJ(std::string_view s) {
  std::size_t nul = s.find('\0');
  return std::string(nul == std::string_view::npos ? s : s.substr(0, nul));
}

std::string STRVAL(int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool ZRNFOREIGNINT(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  return i < s.size() && (s[i] == '\t' || s[i] == '%' || s[i] == '&');
}

int64_t VALSTR(std::string_view s) {
  INVALIDVALUE = false;
  if (s.empty()) return 0;
  int64_t v = 0;
  if (ZRNFOREIGNINT(s) || !parse_integer(s, v)) {
    INVALIDVALUE = true;
    return 0;
  }
  return v;
}

bool ISURL(std::string_view s) {
  auto starts = [&](std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (ascii_upper(s[i]) != ascii_upper(prefix[i])) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

std::string EXTRACTEXT(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    char c = name[i - 1];
    if (c == '.') return std::string(name.substr(i - 1, 255));
    if (is_name_separator(c)) break;
  }
  return {};
}

std::string EXTRACTNAME(std::string_view name) {
  std::size_t start = 0;
  for (std::size_t i = name.size(); i > 0; --i) {
    if (is_name_separator(name[i - 1])) {
      start = i;
      break;
    }
  }
  std::string_view base = name.substr(start, 1024);
  for (std::size_t i = base.size(); i > 0; --i) {
    if (base[i - 1] == '.') return std::string(base.substr(0, i - 1));
  }
  return std::string(base);
}

std::string EXTRACTPATH(std::string_view name) {
  for (std::size_t i = name.size(); i > 0; --i) {
    if (is_name_separator(name[i - 1])) return std::string(name.substr(0, i));
  }
  return {};
}

std::string GETENVIRONMENTVAR(std::string_view name) {
  std::string key(name);
  if (key.empty() || key.find('=') != std::string::npos || key.find('\0') != std::string::npos) {
    return {};
  }
  const char* v = std::getenv(key.c_str());
  return v != nullptr ? std::string(v) : std::string();
}

std::string EXPANDSTR(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == '%') {
      std::size_t close = s.find('%', i + 1);
      if (close != std::string_view::npos && close > i + 1) {
        std::string value = GETENVIRONMENTVAR(s.substr(i + 1, close - i - 1));
        if (!value.empty()) {
          out += value;
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(s[i]);
    ++i;
  }
  return out;
}

uint32_t CRCSTRING(std::string_view s) {
  static const std::array<uint32_t, 256> table = make_crc_table();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : s) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

namespace RTUTILS {

std::string NEXTITEM(std::string& source, char sep) {
  if (source.empty()) return {};
  std::size_t at = source.find(sep);
  std::string item;
  if (at == std::string::npos) {
    item.swap(source);
  } else {
    item = source.substr(0, at);
    source.erase(0, at + 1);
  }
  return item;
}

bool EXISTS(std::string_view name) {
  if (name.empty()) return false;
  TSearchRec rec;
  const int32_t mask = ZRNFS::faReadOnly | ZRNFS::faHidden | ZRNFS::faSysFile | ZRNFS::faVolumeId |
                       ZRNFS::faArchive;
  const bool found = ZRNFS::FINDFIRST(std::string(name), mask, rec) == 0;
  ZRNFS::FINDCLOSE(rec);
  return found;
}

}  // namespace RTUTILS

std::string SHORTNAME(std::string_view name) {
  std::string n(name);
  return (ZRNFS::FILEEXISTS(n) || ZRNFS::DIRECTORYEXISTS(n)) ? n : std::string();
}

void ASSIGNPRN(TTextFile& f) {
  close_text_file(f);
  f.name = private_temp_folder() + "zrnprint.txt";
}

bool open_print_file(TTextFile& f) {
  close_text_file(f);
  f.fd = ::open(f.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (f.fd < 0) return false;
  // A file left from an earlier run keeps its mode on O_CREAT; narrow it like a new one.
  ::fchmod(f.fd, 0600);
  return true;
}

void close_text_file(TTextFile& f) {
  if (f.fd >= 0) ::close(f.fd);
  f.fd = -1;
}

}  // namespace zrn
