// Case-insensitive path translation and the file operations on script paths.
#include "support/os_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/os/syscalls.h"
#include "support/unique_fd.h"

namespace zrn {

namespace {

// stat() follows links, so a dangling link counts as missing here, and so does a path whose lookup
// fails for another reason such as permissions.
bool exists(const std::string& path) {
  struct stat st {};
  return os::sys().stat(path.c_str(), &st) == 0;
}

bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

// Results stay below 0x800, so a folded letter still fits the two bytes FOLDCASE writes back in
// place. The gaps 0xD7 (the multiplication sign) and 0x3A2 (unassigned) lie inside capital ranges
// but are no letters. Example: 0x410 becomes 0x430, 0x401 becomes 0x451.
uint32_t fold_code_point(uint32_t cp) {
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20;
  if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;
  if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
  if (cp >= 0x100 && cp <= 0x17F) {
    const bool even = (cp % 2) == 0;
    if (cp == 0x130) return cp;  // dotted capital I has no two-byte small partner
    // In this block a capital sits directly before its small letter, but the parity changes:
    // capitals are even up to 0x136, odd from 0x139 to 0x147, even again from 0x14A to 0x176 and
    // odd from 0x179. 0x178 is in neither test and stays as it is, because its small letter is not
    // its neighbour.
    if (even && ((cp <= 0x137) || (cp >= 0x14A && cp <= 0x177))) return cp + 1;
    if (!even && ((cp >= 0x139 && cp <= 0x147) || (cp >= 0x179 && cp <= 0x17D))) return cp + 1;
  }
  return cp;
}

// The on-disk name in folder whose folded key equals key, the byte-wise smallest when several
// do; empty when none or the folder cannot be listed.
std::string find_folded(const std::string& folder, const std::string& key) {
  auto& sys = os::sys();
  DIR* dir = sys.opendir(folder.c_str());
  if (!dir) return {};
  std::string best;
  bool found = false;
  while (struct dirent* entry = sys.readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (FOLDCASE(name) != key) continue;
    // readdir() returns entries in no fixed order; taking the smallest name makes the answer the
    // same on each run when "Readme" and "README" both exist.
    if (!found || name < best) {
      best = name;
      found = true;
    }
  }
  sys.closedir(dir);
  return best;
}

}  // namespace

// The length never changes, since each letter is replaced within its own bytes. Bytes of three-
// and four-byte sequences fall to the last branch and pass unchanged. Example: C3 89 decodes to
// 0xC9, folds to 0xE9 and is written back as C3 A9.
std::string FOLDCASE(const std::string& text) {
  std::string out = text;
  const size_t n = out.size();
  size_t i = 0;
  while (i < n) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (b < 0x80) {
      if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b + 32);
      ++i;
    } else if (b >= 0xC0 && b <= 0xDF && i + 1 < n) {
      const auto b2 = static_cast<unsigned char>(out[i + 1]);
      const uint32_t cp = fold_code_point(((b & 0x1Fu) << 6) | (b2 & 0x3Fu));
      out[i] = static_cast<char>(0xC0 | (cp >> 6));
      out[i + 1] = static_cast<char>(0x80 | (cp & 0x3F));
      i += 2;
    } else {
      ++i;
    }
  }
  return out;
}

bool WILDMATCH(const std::string& pattern, const std::string& name) {
  // Greedy match remembering only the last "*": a later star subsumes every earlier choice, so
  // retrying from the last one is enough and no position is tried twice per star.
  size_t p = 0, s = 0;
  // star is the pattern position just after the last run of stars, npos while none was seen;
  // star_s is where in name the text after that star is currently tried.
  size_t star = std::string::npos, star_s = 0;
  while (s < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      while (p < pattern.size() && pattern[p] == '*') ++p;
      // Nothing follows the star, so it takes the rest of the name whatever that is.
      if (p == pattern.size()) return true;
      star = p;
      star_s = s;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[s])) {
      ++p;
      ++s;
    } else if (star != std::string::npos) {
      // On a mismatch the last star swallows one more byte and the rest of the pattern starts
      // over. Example: "*ab" on "aab" fails at the second "a", then restarts with star_s 1 and
      // matches.
      p = star;
      s = ++star_s;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up, so it matches only if nothing but stars was left in the pattern.
  return p == pattern.size();
}

// An exact match wins over a folded one, both for the whole path and per component. A component
// with no match on disk keeps the caller's spelling, so the path of a file about to be created
// comes out as written below its corrected folders.
std::string RESOLVECASE(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  std::string built;
  std::string_view rest(path);
  if (rest.front() == '/') {
    built = "/";
    while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  }
  while (!rest.empty()) {
    std::string component;
    bool ended_with_slash = false;
    const size_t slash = rest.find('/');
    if (slash == std::string_view::npos) {
      component = std::string(rest);
      rest = {};
    } else {
      component = std::string(rest.substr(0, slash));
      rest.remove_prefix(slash + 1);
      // Remembers a final slash, which would otherwise be lost because the loop ends with rest
      // empty.
      ended_with_slash = rest.empty();
    }
    if (component.empty()) continue;
    // A wildcard component is a pattern and not a name on disk, so it is passed on untouched.
    if (component != "." && component != ".." && !has_wildcard(component) &&
        !exists(built + component)) {
      // An empty built means a relative path at its first component; the current directory is
      // listed then.
      std::string on_disk = find_folded(built.empty() ? "./" : built, FOLDCASE(component));
      if (!on_disk.empty()) component = on_disk;
    }
    built += component;
    if (!rest.empty() || ended_with_slash) built += '/';
  }
  return built;
}

std::string OSPATH(const std::string& name) {
  std::string path = name;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return RESOLVECASE(path);
}

namespace ZRNFS {

bool FILEEXISTS(const std::string& path) {
  struct stat st {};
  return os::sys().stat(OSPATH(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DIRECTORYEXISTS(const std::string& path) {
  struct stat st {};
  return os::sys().stat(OSPATH(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Example: mode 0x0042 keeps only its low bits, 2, and opens O_RDWR. The fourth table entry gives
// the otherwise undefined access value 3 read-write too, so the index is never out of range.
int FILEOPEN(const std::string& path, uint32_t mode) {
  static constexpr int kAccess[] = {O_RDONLY, O_WRONLY, O_RDWR, O_RDWR};
  return open_cloexec(OSPATH(path), kAccess[mode & 3], 0);
}

// Because of the lookup in OSPATH, creating "LOG.TXT" beside an existing "log.txt" empties that
// file instead of adding a second one. The umask reduces 0666 as usual.
int FILECREATE(const std::string& path) {
  return open_cloexec(OSPATH(path), O_RDWR | O_CREAT | O_TRUNC, 0666);
}

bool DELETEFILE(const std::string& path) {
  return os::sys().unlink(OSPATH(path).c_str()) == 0;
}

bool RENAMEFILE(const std::string& old_path, const std::string& new_path) {
  const std::string to = OSPATH(new_path);
  const std::string from = OSPATH(old_path);
  return os::sys().rename(from.c_str(), to.c_str()) == 0;
}

bool FORCEDIRECTORIES(const std::string& path) {
  std::string target = OSPATH(path);
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (target.empty()) return false;
  struct stat st {};
  if (os::sys().stat(target.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  // Create each missing level from the top; a level that already exists is fine.
  size_t pos = target[0] == '/' ? 1 : 0;
  while (true) {
    const size_t slash = target.find('/', pos);
    const std::string level = target.substr(0, slash);
    // level is the path from its beginning up to the current slash: "/a/b/c" tries "/a", "/a/b"
    // and "/a/b/c" in turn.
    if (!level.empty() && level != "." && level != ".." &&
        os::sys().mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
      return false;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  // EEXIST is also reported when a plain file has the name, so the final check decides whether a
  // directory is really there.
  return os::sys().stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FILEAGE(const std::string& path) {
  struct stat st {};
  if (os::sys().stat(OSPATH(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_mtime);
}

std::optional<FileFacts> file_facts(const std::string& os_path) {
  struct stat st {};
  struct stat link {};
  if (os::sys().lstat(os_path.c_str(), &link) != 0) return std::nullopt;
  const bool is_link = S_ISLNK(link.st_mode);
  // For a link the target's data replaces the link's own, unless the target cannot be reached;
  // is_link was saved first so that the link bit survives.
  if (!is_link || os::sys().stat(os_path.c_str(), &st) != 0) st = link;
  FileFacts facts;
  if (S_ISDIR(st.st_mode)) {
    facts.attr |= faDirectory;
  } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
    facts.attr |= faArchive;
  } else {
    facts.attr |= faSysFile;  // devices, pipes, sockets
  }
  if (is_link) facts.attr |= faSymLink;
  std::string base = os_path;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  const size_t slash = base.find_last_of('/');
  if (slash != std::string::npos) base.erase(0, slash + 1);
  if (base.size() > 1 && base[0] == '.' && base != "..") facts.attr |= faHidden;
  // Read-only: no write bit at all (so it holds for root too), or not writable by us.
  if ((st.st_mode & 0222) == 0 || os::sys().access(os_path.c_str(), W_OK) != 0) {
    facts.attr |= faReadOnly;
  }
  facts.size = S_ISDIR(st.st_mode) ? 0 : static_cast<int64_t>(st.st_size);
  facts.mtime = static_cast<int64_t>(st.st_mtime);
  return facts;
}

int32_t FILEGETATTR(const std::string& path) {
  auto facts = file_facts(OSPATH(path));
  return facts ? facts->attr : -1;
}

int32_t FILESETDATE(const std::string& path, int64_t unix_time) {
  const std::string os_path = OSPATH(path);
  struct timespec times[2];
  times[0].tv_sec = static_cast<time_t>(unix_time);
  times[0].tv_nsec = 0;
  // The access time is set to the same moment as the modification time.
  times[1] = times[0];
  if (::utimensat(AT_FDCWD, os_path.c_str(), times, 0) != 0) return errno;
  return 0;
}

// An empty path gives the current directory with a slash at the end. If that directory cannot be
// determined, the translated path is returned still relative.
std::string EXPANDFILENAME(const std::string& path) {
  std::string os_path = OSPATH(path);
  std::string absolute;
  if (!os_path.empty() && os_path[0] == '/') {
    absolute = os_path;
  } else {
    std::vector<char> buf(4096);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
      if (errno != ERANGE) return os_path;
      buf.resize(buf.size() * 2);
    }
    absolute = std::string(buf.data()) + "/" + os_path;
  }
  // Lexical clean-up only: "." and ".." collapse, links are not followed.
  const bool trailing = absolute.size() > 1 && absolute.back() == '/';
  std::vector<std::string> parts;
  size_t pos = 0;
  while (pos <= absolute.size()) {
    size_t slash = absolute.find('/', pos);
    if (slash == std::string::npos) slash = absolute.size();
    std::string part = absolute.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // ".." at the root stays at the root: "/a/../../b/" becomes "/b/".
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  if (result.empty()) return "/";
  if (trailing) result += '/';
  return result;
}

int32_t CHDIR(const std::string& path) {
  // Zero means success to the caller, so a failure that left errno at 0 is reported as EIO.
  if (os::sys().chdir(OSPATH(path).c_str()) != 0) return errno ? errno : EIO;
  return 0;
}

}  // namespace ZRNFS

}  // namespace zrn
