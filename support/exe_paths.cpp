/*
 * Finds the running executable through /proc, then the script file that may accompany it in a
 * bundle. The path from the first function is meant as input for the other two, which work on the
 * text of the path and at most one stat call. Failures show as a fallback path or an empty string.
 */
#include "support/exe_paths.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zrn {
namespace {

// Argument 0 as the process received it, read from the kernel so no caller has to hand it over.
std::string argument_zero() {
  int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buf[4096];
  ssize_t n = ::read(fd, buf, sizeof buf);
  ::close(fd);
  if (n <= 0) return {};
  // The kernel separates arguments with zero bytes, so the first one ends argument 0; n bounds the
  // search if none was read.
  return std::string(buf, ::strnlen(buf, static_cast<size_t>(n)));
}

std::string absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  char cwd[4096] = {};
  if (::getcwd(cwd, sizeof cwd) == nullptr) return path;
  std::string out = cwd;
  // In the root folder the path already ends in a slash, and no second one is added.
  if (out.empty() || out.back() != '/') out += '/';
  return out + path;
}

}  // namespace

std::string MACSELFPATH() {
  char raw[4096] = {};
  // readlink writes no terminator; the zeroed buffer and the byte held back supply it for
  // realpath.
  ssize_t n = ::readlink("/proc/self/exe", raw, sizeof raw - 1);
  if (n > 0) {
    char resolved[PATH_MAX] = {};
    if (::realpath(raw, resolved) != nullptr) return resolved;
    return std::string(raw, static_cast<size_t>(n));
  }
  return absolute(argument_zero());
}

// "/A.app/Contents/MacOS/x" has the folder name "MacOS" and the parent "/A.app/Contents/", giving
// "/A.app/Contents/Resources/script.zrn7". The relative "MacOS/x" has an empty parent and gives
// "Resources/script.zrn7".
std::string MACBUNDLESCRIPTPATH(const std::string& exe_path) {
  size_t slash = exe_path.rfind('/');
  if (slash == std::string::npos) return {};
  std::string folder = exe_path.substr(0, slash);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  size_t parent_end = folder.rfind('/');
  std::string name = parent_end == std::string::npos ? folder : folder.substr(parent_end + 1);
  if (name != "MacOS") return {};
  std::string parent = parent_end == std::string::npos ? std::string() : folder.substr(0, parent_end + 1);
  return parent + "Resources" + "/" + "script.zrn7";
}

std::string MACOVERLAYPATH(const std::string& exe_path) {
  std::string script = MACBUNDLESCRIPTPATH(exe_path);
  struct stat st;
  // A folder of that name does not count as a script.
  if (!script.empty() && ::stat(script.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return script;
  return exe_path;
}

}  // namespace zrn
