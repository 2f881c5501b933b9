// Default entries of the system-call table: thin adapters over libc.
#include "platform/os/syscalls.h"

#include <fcntl.h>
#include <stdio.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zrn::os {

namespace {

// libc declares open as variadic, which does not fit the table's three-argument pointer type, so
// the adapter passes mode explicitly; it counts only when flags ask for a file to be created.
int do_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int do_close(int fd) { return ::close(fd); }
ssize_t do_read(int fd, void* buf, size_t count) { return ::read(fd, buf, count); }
ssize_t do_write(int fd, const void* buf, size_t count) { return ::write(fd, buf, count); }
ssize_t do_pread(int fd, void* buf, size_t count, off_t offset) {
  return ::pread(fd, buf, count, offset);
}
ssize_t do_pwrite(int fd, const void* buf, size_t count, off_t offset) {
  return ::pwrite(fd, buf, count, offset);
}
int do_fstat(int fd, struct stat* st) { return ::fstat(fd, st); }
int do_stat(const char* path, struct stat* st) { return ::stat(path, st); }
int do_lstat(const char* path, struct stat* st) { return ::lstat(path, st); }
int do_access(const char* path, int mode) { return ::access(path, mode); }
int do_chmod(const char* path, mode_t mode) { return ::chmod(path, mode); }
int do_statvfs(const char* path, struct statvfs* st) { return ::statvfs(path, st); }
int do_unlink(const char* path) { return ::unlink(path); }
int do_rename(const char* from, const char* to) { return ::rename(from, to); }
int do_mkdir(const char* path, mode_t mode) { return ::mkdir(path, mode); }
int do_chdir(const char* path) { return ::chdir(path); }
DIR* do_opendir(const char* path) { return ::opendir(path); }
struct dirent* do_readdir(DIR* dir) { return ::readdir(dir); }
int do_closedir(DIR* dir) { return ::closedir(dir); }
ssize_t do_getrandom(void* buf, size_t count, unsigned flags) {
  return ::getrandom(buf, count, flags);
}
// Flags such as O_CLOEXEC take effect as the pipe is created, leaving no gap in which a spawn on
// another thread could inherit the descriptors.
int do_pipe2(int fds[2], int flags) { return ::pipe2(fds, flags); }
// Unlike pipe2 or waitpid, which return -1 and set errno, posix_spawn returns the error number
// itself, so a replacement entry must do the same.
int do_posix_spawn(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                   const posix_spawnattr_t* attr, char* const argv[], char* const envp[]) {
  return ::posix_spawn(pid, path, actions, attr, argv, envp);
}
pid_t do_waitpid(pid_t pid, int* status, int options) { return ::waitpid(pid, status, options); }
int do_kill(pid_t pid, int sig) { return ::kill(pid, sig); }
int do_fsync(int fd) { return ::fsync(fd); }

// Filled by position, so the order must follow the members of Syscalls. Entries such as stat and
// lstat share a type: swapping them would still compile.
const Syscalls kDefaults = {
    do_open,     do_close,      do_read,     do_write,    do_pread,    do_pwrite,
    do_fstat,    do_stat,       do_lstat,    do_access,   do_chmod,    do_statvfs,
    do_unlink,   do_rename,     do_mkdir,    do_chdir,    do_opendir,  do_readdir,
    do_closedir, do_getrandom,  do_pipe2,    do_posix_spawn, do_waitpid, do_kill,
    do_fsync,
};

}  // namespace

// One table, copied from kDefaults on the first call and returned by reference, so a replaced
// entry affects later calls on all threads; no lock guards it.
Syscalls& sys() {
  static Syscalls table = kDefaults;
  return table;
}

// Saves entries already replaced too, so nested overrides must end in reverse order.
SyscallOverride::SyscallOverride() : m_saved(sys()) {}
SyscallOverride::~SyscallOverride() { sys() = m_saved; }

}  // namespace zrn::os
