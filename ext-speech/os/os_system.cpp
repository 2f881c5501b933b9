// Libraries, CPU topology, local time and the program's folder on Linux.
#include "ext-speech/os/os_system.h"

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>
#include <fstream>
#include <string>
#include <set>
#include <utility>

namespace zrn::voice {
namespace {

// Wraps the dynamic loader and reads a few facts from Linux: cores from /sys, the local time, and
// the program's folder from /proc. LIBLOAD publishes its latest successful handle here for
// LASTLIB; the variable is atomic, so threads may load and ask at the same time. CPUTHREADS builds
// on PHYSICALCORES, and the other functions stand alone.
std::atomic<void*> g_last_lib{nullptr};

// A small decimal number alone in a /sys file.
bool read_number(const std::string& file, long& value) {
  std::ifstream in(file);
  std::string text;
  if (!std::getline(in, text)) return false;
  value = 0;
  size_t digits = 0;
  for (char c : text) {
    // At most ten digits are taken, and the first other character ends the number: "12a" gives 12,
    // while "-1" has no leading digit and fails.
    if (c < '0' || c > '9' || digits > 9) break;
    value = value * 10 + (c - '0');
    ++digits;
  }
  return digits > 0;
}

}  // namespace

void* LIBLOAD(const std::string& path) {
  if (::access(path.c_str(), F_OK) != 0) return nullptr;  // errno tells why
  // dlopen explains itself through dlerror and need not set errno. Clearing it first keeps a stale
  // value from passing as the cause; ENOEXEC fills in when it is still 0.
  errno = 0;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    if (errno == 0) errno = ENOEXEC;
    return nullptr;
  }
  g_last_lib.store(handle);
  return handle;
}

void* LIBSYMBOL(void* handle, const char* name) {
  if (handle == nullptr) return nullptr;
  return ::dlsym(handle, name);
}

void* LASTLIB() { return g_last_lib.load(); }

int32_t PHYSICALCORES() {
  DIR* dir = ::opendir("/sys/devices/system/cpu");
  if (dir == nullptr) return 0;
  std::set<std::pair<long, long>> cores;
  while (dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.size() < 4 || name.compare(0, 3, "cpu") != 0) continue;
    // Passes over neighbours such as "cpufreq" and "cpuidle", leaving cpu0, cpu1 and so on.
    if (name.find_first_not_of("0123456789", 3) != std::string::npos) continue;
    const std::string topo = "/sys/devices/system/cpu/" + name + "/topology/";
    long package = 0;
    long core = 0;
    if (!read_number(topo + "core_id", core)) continue;  // offline CPUs have no topology
    // The result is ignored on purpose: without a readable package id the core counts under
    // package 0.
    read_number(topo + "physical_package_id", package);
    // Hardware threads of one core share both ids, so the set merges them: four CPUs with core ids
    // 0, 1, 0, 1 in package 0 count as 2.
    cores.emplace(package, core);
  }
  ::closedir(dir);
  return static_cast<int32_t>(cores.size());
}

int32_t CPUTHREADS() {
  const int32_t p = PHYSICALCORES();
  return 2 * (p > 0 ? p : 4);
}

TLocalTime LOCALTIME() {
  const std::time_t now = std::time(nullptr);
  std::tm tm {};
  ::localtime_r(&now, &tm);
  return {static_cast<uint16_t>(tm.tm_year + 1900), static_cast<uint16_t>(tm.tm_mon + 1),
          static_cast<uint16_t>(tm.tm_mday),        static_cast<uint16_t>(tm.tm_hour),
          static_cast<uint16_t>(tm.tm_min),         static_cast<uint16_t>(tm.tm_sec)};
}

bool ISELEVATED() { return false; }

std::string PROGRAMFOLDER() {
  char buf[4096];
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  // readlink writes no terminator, so the length has to come from its return value.
  std::string path(buf, static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace zrn::voice
