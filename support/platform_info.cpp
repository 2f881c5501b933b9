// Linux answers for the platform questions: language from the locale environment, versions and
// memory from /proc, special folders from the XDG base and user directories, volumes from
// statvfs and /proc/self/mountinfo.
#include "support/platform_info.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/os/syscalls.h"
#include "support/ascii.h"
#include "support/os_path.h"
#include "support/text_helpers.h"
#include "support/unique_fd.h"
#include "support/zrn_error.h"

namespace zrn {

// Offset that SFXCTRPROGRESS adds to each count before passing it on.
int64_t SFXBASE = 0;

namespace {

// Reads a small file (a /proc entry or a config file) whole; nothing when it cannot be opened.
std::optional<std::string> read_small_file(const std::string& path, size_t limit = 1 << 20) {
  // Reads until end of file instead of asking for the size, because /proc entries report a size of
  // 0. The limit is tested before each read, so the result can exceed it by up to 4095 bytes. A
  // read error discards what was already collected.
  auto& sys = os::sys();
  int fd = sys.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::string data;
  char buf[4096];
  while (data.size() < limit) {
    ssize_t n = sys.read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      sys.close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    data.append(buf, static_cast<size_t>(n));
  }
  sys.close(fd);
  return data;
}

// Codes are two small letters, the form lang_id_of reduces its input to before comparing.
struct LangRow {
  const char* code;
  int32_t id;
};

// Searched in this order; the first equal code wins.
constexpr LangRow kLanguages[] = {
    {"ar", 1},  {"bg", 2},  {"ca", 3},  {"zh", 4},  {"cs", 5},  {"da", 6},  {"de", 7},
    {"el", 8},  {"en", 9},  {"es", 10}, {"fi", 11}, {"fr", 12}, {"he", 13}, {"hu", 14},
    {"is", 15}, {"it", 16}, {"ja", 17}, {"ko", 18}, {"nl", 19}, {"nb", 20}, {"pl", 21},
    {"pt", 22}, {"ro", 24}, {"ru", 25}, {"hr", 26}, {"sk", 27}, {"sv", 29}, {"th", 30},
    {"tr", 31}, {"uk", 34},
};

// The answer for an empty or unlisted language.
constexpr int32_t kEnglish = 9;

// Parses user-dirs.dirs for one key (XDG_MUSIC_DIR ...). Values are "$HOME/..." or absolute,
// double-quoted, with backslash escapes; anything else is ignored as the format asks.
std::string user_dir(const std::string& config_home, const std::string& home,
                     const std::string& key) {
  auto text = read_small_file(config_home + "/user-dirs.dirs");
  if (!text) return {};
  std::string found;
  size_t pos = 0;
  while (pos < text->size()) {
    size_t eol = text->find('\n', pos);
    if (eol == std::string::npos) eol = text->size();
    std::string line(trim_view(std::string_view(*text).substr(pos, eol - pos)));
    pos = eol + 1;
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    // Both sides of the "=" are trimmed before use, and the key must match exactly, including
    // letter case.
    if (eq == std::string::npos || trim_view(std::string_view(line).substr(0, eq)) != key) continue;
    std::string raw(trim_view(std::string_view(line).substr(eq + 1)));
    if (raw.size() < 2 || raw.front() != '"') continue;
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < raw.size(); ++i) {
      if (raw[i] == '\\' && i + 1 < raw.size()) {
        // The character after a backslash is taken literally, so an escaped quote does not end the
        // value.
        value += raw[++i];
      } else if (raw[i] == '"') {
        closed = true;
        break;
      } else {
        value += raw[i];
      }
    }
    if (!closed) continue;
    // "$HOME" must be the whole value or be followed by a slash; "$HOMEWORK/x" fails this test and
    // is skipped below as not absolute. Example: "$HOME/Music" with home "/home/u" gives
    // "/home/u/Music". XDGDIR has already removed slashes at the end of home, so none is doubled.
    if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      // A relative or empty value does not clear a good one found on an earlier line.
      continue;
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    found = value;  // a later line overrides an earlier one, as with shell assignments
  }
  return found;
}

// An XDG base directory: the variable when it holds an absolute path, else HOME + fallback.
std::string base_dir(const char* variable, const std::string& home, const char* fallback) {
  // A relative value in the variable is treated like an unset one. Trailing slashes go first, so
  // that a tail starting with "/" can be appended directly.
  std::string value = GETENVIRONMENTVAR(variable);
  while (value.size() > 1 && value.back() == '/') value.pop_back();
  if (!value.empty() && value[0] == '/') return value;
  return home + fallback;
}

// Selects the root a folder is resolved against in XDGDIR: an entry of user-dirs.dirs, the
// configuration base or the data base.
enum class Folder { kUserDir, kConfig, kData };

struct FolderRow {
  const char* name;
  Folder kind;
  const char* key;   // user-dirs key for kUserDir
  const char* tail;  // default below HOME (kUserDir) or below the base directory
};

// Names are in capitals because XDGDIR compares them with an upper-case copy of the request. Each
// tail is empty or starts with a slash, since it is appended without a separator.
constexpr FolderRow kFolders[] = {
    {"DESKTOP", Folder::kUserDir, "XDG_DESKTOP_DIR", "/Desktop"},
    {"PERSONAL", Folder::kUserDir, "XDG_DOCUMENTS_DIR", "/Documents"},
    {"MY PICTURES", Folder::kUserDir, "XDG_PICTURES_DIR", "/Pictures"},
    {"MY MUSIC", Folder::kUserDir, "XDG_MUSIC_DIR", "/Music"},
    {"MY VIDEO", Folder::kUserDir, "XDG_VIDEOS_DIR", "/Videos"},
    {"APPDATA", Folder::kConfig, nullptr, ""},
    {"LOCAL APPDATA", Folder::kData, nullptr, ""},
    {"PROGRAMS", Folder::kData, nullptr, "/applications"},
    {"START MENU", Folder::kData, nullptr, "/applications"},
    {"STARTUP", Folder::kConfig, nullptr, "/autostart"},
    {"FONTS", Folder::kData, nullptr, "/fonts"},
};

struct VolumeTypeRow {
  const char* name;
  int32_t code;
};

// Names are in small letters, as UNIXVOLINFO lowers the type before the lookup. A type not listed
// here gets code 2 from volume_type_code.
constexpr VolumeTypeRow kVolumeTypes[] = {
    {"nfs", 3},     {"nfs4", 3},     {"smbfs", 3},   {"afpfs", 3},    {"webdav", 3},
    {"cifs", 3},    {"smb3", 3},     {"fuse.sshfs", 3},
    {"cd9660", 4},  {"udf", 4},      {"iso9660", 4},
    {"devfs", 5},   {"tmpfs", 5},    {"ramfs", 5},   {"devtmpfs", 5},
};

// mountinfo writes blanks, tabs, newlines and backslashes in paths as octal escapes.
std::string unescape_mount_field(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // The first digit is limited to 3 so that the value fits a byte (\377 is 255). Example: \040
    // gives 0 * 64 + 4 * 8 + 0 = 32, a blank. A backslash without three valid digits is copied as
    // it stands.
    if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' &&
        s[i + 3] >= '0' && s[i + 3] <= '7') {
      out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
      i += 3;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A run of blanks counts as one separator, so no field is ever empty.
std::vector<std::string> split_blanks(const std::string& line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') ++pos;
    if (pos >= line.size()) break;
    size_t end = line.find(' ', pos);
    if (end == std::string::npos) end = line.size();
    fields.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return fields;
}

// Stops at the first character that is not a digit; text without leading digits gives 0.
unsigned parse_unsigned(const std::string& s) {
  unsigned value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// The match must end at a component border: "/home" covers "/home/u" but not "/homes". The root
// needs its own case because the character after its slash is already part of a name.
bool is_path_prefix(const std::string& mount_point, const std::string& path) {
  if (mount_point == "/") return !path.empty() && path[0] == '/';
  return path.compare(0, mount_point.size(), mount_point) == 0 &&
         (path.size() == mount_point.size() || path[mount_point.size()] == '/');
}

// File-system type of the mount holding path: among the mounts of the path's device (all mounts
// when none matches, as with btrfs subvolumes) the one with the longest mount point above it.
std::string mount_type_of(const std::string& path) {
  auto info = read_small_file("/proc/self/mountinfo", 16 << 20);
  if (!info) return {};
  struct stat st {};
  bool have_dev = os::sys().stat(path.c_str(), &st) == 0;
  std::string real;
  if (char* r = ::realpath(path.c_str(), nullptr)) {
    // Mount points are listed as absolute paths, so links and relative parts in path must be
    // resolved before prefixes are compared. If that fails, the path is compared as given.
    real = r;
    std::free(r);
  } else {
    real = path;
  }
  std::string best_dev_type, best_any_type;
  size_t best_dev_len = 0, best_any_len = 0;
  bool dev_found = false, any_found = false;
  size_t pos = 0;
  while (pos < info->size()) {
    size_t eol = info->find('\n', pos);
    if (eol == std::string::npos) eol = info->size();
    std::vector<std::string> f = split_blanks(info->substr(pos, eol - pos));
    pos = eol + 1;
    // A mountinfo line holds the device as major:minor in field 2 and the mount point in field 4.
    // From field 6 on comes a varying number of optional fields, ended by a lone "-", with the
    // file-system type right after it; hence the search for the dash instead of a fixed index.
    if (f.size() < 7) continue;
    size_t dash = 6;
    while (dash < f.size() && f[dash] != "-") ++dash;
    if (dash + 1 >= f.size()) continue;
    std::string mount_point = unescape_mount_field(f[4]);
    std::string type = f[dash + 1];
    if (!is_path_prefix(mount_point, real)) continue;
    size_t len = mount_point.size();
    // With >= a later line of equal length replaces an earlier one, so of two mounts stacked on
    // the same point the later listed is taken.
    if (!any_found || len >= best_any_len) {
      any_found = true;
      best_any_len = len;
      best_any_type = type;
    }
    unsigned major = 0, minor = 0;
    size_t colon = f[2].find(':');
    if (have_dev && colon != std::string::npos) {
      major = parse_unsigned(f[2].substr(0, colon));
      minor = parse_unsigned(f[2].substr(colon + 1));
      // Same longest-prefix rule, but only among mounts whose device numbers equal those stat()
      // gave for the path.
      if (major == ::major(st.st_dev) && minor == ::minor(st.st_dev) &&
          (!dev_found || len >= best_dev_len)) {
        dev_found = true;
        best_dev_len = len;
        best_dev_type = type;
      }
    }
  }
  return dev_found ? best_dev_type : best_any_type;
}

// The process id separates processes and the counter separates calls made within one clock tick,
// such as the two in a row in MACUUID4.
uint64_t fallback_mix() {
  static std::atomic<uint64_t> counter{0};
  uint64_t x = static_cast<uint64_t>(
                   std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
               (static_cast<uint64_t>(::getpid()) << 32) ^
               (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
  // splitmix64 finaliser, so neighbouring inputs give unrelated outputs
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

// The kernel's own UUID generator, standing in for the system GUID generator.
bool kernel_uuid(uint8_t bytes[16]) {
  // The text is 36 characters and a newline, so a limit of 64 is enough to get it whole.
  auto text = read_small_file("/proc/sys/kernel/random/uuid", 64);
  if (!text) return false;
  int n = 0;
  for (size_t i = 0; i < text->size() && n < 32; ++i) {
    if ((*text)[i] == '-' || (*text)[i] == '\n') continue;
    int v = hex_digit((*text)[i]);
    if (v < 0) return false;
    // An even digit sets the high half and clears the low one, the following odd digit fills it
    // in: "4f" gives 0x40, then 0x4F. On failure bytes may be partly written; MACUUID4 then
    // overwrites all sixteen.
    if (n % 2 == 0) {
      bytes[n / 2] = static_cast<uint8_t>(v << 4);
    } else {
      bytes[n / 2] |= static_cast<uint8_t>(v);
    }
    ++n;
  }
  return n == 32;
}

// Returns only when all count bytes were read; end of file before that raises EReadError just like
// a real error. pread() takes the offset explicitly, so the descriptor's file position plays no
// part.
void read_exact(int fd, uint8_t* buf, size_t count, int64_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = os::sys().pread(fd, buf + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw ZrnError("EReadError", "Stream read error");
    done += static_cast<size_t>(n);
  }
}

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  // The top byte is widened to unsigned before the shift, since shifting it as an int could reach
  // the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::string MACPREFERREDLANG() {
  std::string list = GETENVIRONMENTVAR("LANGUAGE");
  size_t pos = 0;
  // The <= lets the last entry, which has no colon after it, go through the same code; an empty
  // list makes one pass and ends.
  while (pos <= list.size()) {
    size_t colon = list.find(':', pos);
    if (colon == std::string::npos) colon = list.size();
    std::string entry = list.substr(pos, colon - pos);
    pos = colon + 1;
    // "pt_BR.UTF-8@euro" -> "pt-BR": the tag form scripts expect
    size_t cut = entry.find_first_of(".@");
    if (cut != std::string::npos) entry.resize(cut);
    if (entry.empty()) continue;
    for (char& c : entry) {
      if (c == '_') c = '-';
    }
    // The first non-empty entry decides. If it is longer than 63 characters the result is empty,
    // and later entries are not tried.
    return entry.size() <= 63 ? entry : std::string();
  }
  return {};
}

// Only the first two letters count: "pt-BR" becomes "pt" and gives 22. "no" is mapped to "nb", the
// only Norwegian code in the table.
int32_t lang_id_of(const std::string& language) {
  std::string code = language.substr(0, 2);
  for (char& c : code) c = ascii_lower(c);
  if (code == "no") code = "nb";
  for (const LangRow& row : kLanguages) {
    if (code == row.code) return row.id;
  }
  return kEnglish;
}

// LANGUAGE comes first, then LC_ALL, LC_MESSAGES and LANG; the first non-empty one is used even if
// its language is not in the table. "C" and "POSIX" match no row and so give English.
int32_t UNIXLANGID() {
  std::string source = MACPREFERREDLANG();
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (!source.empty()) break;
    source = GETENVIRONMENTVAR(name);
  }
  return lang_id_of(source);
}

std::string MACOSVERSION() {
  auto text = read_small_file("/proc/sys/kernel/osrelease", 4096);
  if (text) {
    std::string first = text->substr(0, text->find('\n'));
    first = std::string(trim_view(first));
    // A release that is empty or longer than 63 characters is not cut but replaced by "0.0".
    if (!first.empty() && first.size() <= 63) return first;
  }
  return "0.0";
}

int64_t MACFREEMEMKB() {
  auto text = read_small_file("/proc/meminfo");
  if (!text) return 0;
  auto field = [&](const char* name) -> std::optional<int64_t> {
    // The newline before and the colon after make the name match a whole label: "Inactive" does
    // not hit "Inactive(anon):". The newline put before the text lets the first line match as
    // well.
    std::string key = std::string("\n") + name + ":";
    std::string padded = "\n" + *text;
    size_t at = padded.find(key);
    if (at == std::string::npos) return std::nullopt;
    size_t p = at + key.size();
    while (p < padded.size() && padded[p] == ' ') ++p;
    int64_t value = 0;
    bool digits = false;
    while (p < padded.size() && padded[p] >= '0' && padded[p] <= '9') {
      value = value * 10 + (padded[p] - '0');
      digits = true;
      ++p;
    }
    if (!digits) return std::nullopt;
    return value;
  };
  // MemAvailable is the kernel's own estimate. Where it is absent, free plus inactive memory
  // stands in for it: 1000 free and 500 inactive give 1500. Without MemFree the answer is 0.
  if (auto available = field("MemAvailable")) return *available;
  auto free_kib = field("MemFree");
  auto inactive = field("Inactive");
  if (!free_kib) return 0;
  return *free_kib + inactive.value_or(0);
}

// Tries three sources in turn: getrandom(), the kernel's UUID file, then the clock-based mix. Each
// fallback rewrites all sixteen bytes, so a partial result of an earlier source is not kept.
void MACUUID4(TGUID& out) {
  uint8_t bytes[16] = {};
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = os::sys().getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes && !kernel_uuid(bytes)) {
    uint64_t a = fallback_mix();
    uint64_t b = fallback_mix();
    std::memcpy(bytes, &a, 8);
    std::memcpy(bytes + 8, &b, 8);
  }
  // These two lines set the version (4) and variant bits of a random UUID. The version goes into
  // byte 7 because D3 is read low byte first, which makes byte 7 its high half. Example: 0xAB in
  // byte 7 becomes 0x4B, 0xFF in byte 8 becomes 0xBF.
  bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  out.D1 = le32(bytes);
  out.D2 = static_cast<uint16_t>(le16(bytes + 4));
  out.D3 = static_cast<uint16_t>(le16(bytes + 6));
  std::memcpy(out.D4, bytes + 8, 8);
}

// Walks the central directory of a ZIP archive and changes the host byte of "version made by" from
// 19 to 3 in each entry that has it. One byte is overwritten in place, so sizes and offsets in the
// archive stay valid. A file that cannot be opened, or has no end record, is left alone without an
// error; failed reads and writes raise.
void MACZIPFIXMADEBY(const std::string& zip_path) {
  std::string path = OSPATH(zip_path);
  UniqueFd fd(os::sys().open(path.c_str(), O_RDWR | O_CLOEXEC, 0));
  if (fd.get() < 0) return;
  struct stat st {};
  if (os::sys().fstat(fd.get(), &st) != 0) throw ZrnError("EReadError", "Stream read error");
  const int64_t size = st.st_size;
  // The end record is 22 bytes followed by a comment of at most 65535, so it must start within the
  // last 65557 bytes.
  const int64_t window = size < 65557 ? size : 65557;
  if (window < 22) return;
  std::vector<uint8_t> tail(static_cast<size_t>(window));
  read_exact(fd.get(), tail.data(), tail.size(), size - window);
  int64_t end_record = -1;
  // Searches backwards, so the signature closest to the end of the file is the one used.
  for (int64_t i = window - 22; i >= 0; --i) {
    const uint8_t* p = tail.data() + i;
    if (p[0] == 0x50 && p[1] == 0x4B && p[2] == 0x05 && p[3] == 0x06) {
      end_record = i;
      break;
    }
  }
  if (end_record < 0) return;
  // Within the end record, offset 10 holds the total number of entries and offset 16 the position
  // of the central directory.
  const uint32_t entries = le16(tail.data() + end_record + 10);
  int64_t offset = le32(tail.data() + end_record + 16);
  for (uint32_t e = 0; e < entries; ++e) {
    // An entry has 46 fixed bytes. The walk stops quietly when they would pass the end of the file
    // or the signature does not match, whatever the entry count says.
    if (size < offset + 46) break;
    uint8_t fixed[46];
    read_exact(fd.get(), fixed, sizeof fixed, offset);
    if (!(fixed[0] == 0x50 && fixed[1] == 0x4B && fixed[2] == 0x01 && fixed[3] == 0x02)) break;
    if (fixed[5] == 19) {
      const uint8_t unix_host = 3;
      ssize_t n;
      do {
        n = os::sys().pwrite(fd.get(), &unix_host, 1, static_cast<off_t>(offset + 5));
      } while (n < 0 && errno == EINTR);
      if (n != 1) throw ZrnError("EWriteError", "Stream write error");
    }
    // The name, extra field and comment follow the fixed part, with their lengths at 28, 30 and
    // 32. Example: a name of 8 bytes and nothing else moves the offset by 54.
    offset += 46 + le16(fixed + 28) + le16(fixed + 30) + le16(fixed + 32);
  }
}

// The name is matched without regard to letter case. The result is empty for an unknown name and
// when HOME is unset or consists of slashes only. The folder is not checked for existence or
// created.
std::string XDGDIR(const std::string& name) {
  std::string home = GETENVIRONMENTVAR("HOME");
  while (!home.empty() && home.back() == '/') home.pop_back();
  if (home.empty()) return {};
  const std::string upper = ascii_upper_copy(name);
  for (const FolderRow& row : kFolders) {
    if (upper != row.name) continue;
    std::string config_home = base_dir("XDG_CONFIG_HOME", home, "/.config");
    switch (row.kind) {
      case Folder::kUserDir: {
        // Example: "my music" looks up XDG_MUSIC_DIR and falls back to "/Music" below HOME when
        // there is no usable entry.
        std::string dir = user_dir(config_home, home, row.key);
        return dir.empty() ? home + row.tail : dir;
      }
      case Folder::kConfig:
        return config_home + row.tail;
      case Folder::kData:
        return base_dir("XDG_DATA_HOME", home, "/.local/share") + row.tail;
    }
  }
  return {};
}

bool UNIXSETREADONLY(const std::string& path, bool read_only) {
  std::string os_path = OSPATH(path);
  struct stat st {};
  if (os::sys().stat(os_path.c_str(), &st) != 0) return false;
  // Keeps the permission bits with setuid, setgid and sticky, and drops the file-type bits.
  mode_t mode = st.st_mode & 07777;
  // Setting read-only removes write permission for all three classes, but clearing it gives it
  // back to the owner alone: 0664 becomes 0444 and then 0644.
  mode = read_only ? (mode & ~static_cast<mode_t>(0222)) : (mode | 0200);
  return os::sys().chmod(os_path.c_str(), mode) == 0;
}

int32_t volume_type_code(const std::string& type_name) {
  for (const VolumeTypeRow& row : kVolumeTypes) {
    if (type_name == row.name) return row.code;
  }
  return 2;
}

bool UNIXVOLINFO(const std::string& path, int64_t& free_kib, int64_t& total_kib,
                 std::string& type_name, int32_t& type_code, uint64_t& serial) {
  // The outputs are reset first, so they hold defined values even when the call returns false.
  free_kib = 0;
  total_kib = 0;
  type_name.clear();
  type_code = 2;
  serial = 0;
  struct statvfs vfs {};
  if (os::sys().statvfs(path.c_str(), &vfs) != 0) return false;
  // Block counts are in units of f_frsize; f_bsize is used only when that is 0.
  const int64_t block = static_cast<int64_t>(vfs.f_frsize ? vfs.f_frsize : vfs.f_bsize);
  // f_bavail counts the blocks open to ordinary users, without those reserved for root.
  // Multiplying before dividing keeps blocks below 1 KiB from vanishing: three of 512 bytes give
  // 1536 / 1024 = 1.
  free_kib = block * static_cast<int64_t>(vfs.f_bavail) / 1024;
  total_kib = block * static_cast<int64_t>(vfs.f_blocks) / 1024;
  // Only the low 32 bits of the file-system id are kept, although serial is wider.
  serial = static_cast<uint32_t>(vfs.f_fsid);
  type_name = mount_type_of(path);
  for (char& c : type_name) c = ascii_lower(c);
  type_code = volume_type_code(type_name);
  return true;
}

// Both answers are constants; no display or session is probed.
bool NOGUI() { return false; }
bool GUIAVAILABLE() { return true; }

bool SHUTDOWNWINDOWS(uint32_t) { return false; }
std::string GETPATHTOHHCTRLOCX() { return {}; }
TRect GETDESKTOPRECT() { return TRect{}; }
void ENUMTASKSNT(TZRNStringList*, const std::string&) {}
void ENUMTASKS95(TZRNStringList*, const std::string&) {}
void ENUMMODULESNT(TZRNStringList*, uint32_t) {}
void ENUMMODULES95(TZRNStringList*, uint32_t) {}
bool ICONTOBITMAP(const std::string&, int32_t, int32_t, TZRNBitmap*, bool) { return false; }
void SFXPROGRESSBEGIN(int64_t) {}
void SFXPROGRESSAT(int64_t) {}
void SFXPROGRESSEND() {}
void SFXCTRPROGRESS(int64_t count) { SFXPROGRESSAT(count + SFXBASE); }
void USETAPPLICATIONAPPWINDOW() {}

}  // namespace zrn
