// The system calls the runtime's file, platform and process code makes, gathered in one table so
// tests can replace single entries for fault injection (restore them with SyscallOverride).
#pragma once

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>

#include <cstddef>

namespace zrn::os {

struct Syscalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*close)(int fd);
  ssize_t (*read)(int fd, void* buf, size_t count);
  ssize_t (*write)(int fd, const void* buf, size_t count);
  ssize_t (*pread)(int fd, void* buf, size_t count, off_t offset);
  ssize_t (*pwrite)(int fd, const void* buf, size_t count, off_t offset);
  int (*fstat)(int fd, struct stat* st);
  int (*stat)(const char* path, struct stat* st);
  int (*lstat)(const char* path, struct stat* st);
  int (*access)(const char* path, int mode);
  int (*chmod)(const char* path, mode_t mode);
  int (*statvfs)(const char* path, struct statvfs* st);
  int (*unlink)(const char* path);
  int (*rename)(const char* from, const char* to);
  int (*mkdir)(const char* path, mode_t mode);
  int (*chdir)(const char* path);
  DIR* (*opendir)(const char* path);
  struct dirent* (*readdir)(DIR* dir);
  int (*closedir)(DIR* dir);
  ssize_t (*getrandom)(void* buf, size_t count, unsigned flags);
  int (*pipe2)(int fds[2], int flags);
  int (*posix_spawn)(pid_t* pid, const char* path, const posix_spawn_file_actions_t* actions,
                     const posix_spawnattr_t* attr, char* const argv[], char* const envp[]);
  pid_t (*waitpid)(pid_t pid, int* status, int options);
  int (*kill)(pid_t pid, int sig);
  int (*fsync)(int fd);
};

// The live table. Code calls through it; tests swap entries.
Syscalls& sys();

// Puts the table back as it was when the override was made (scope guard for tests).
class SyscallOverride {
 public:
  SyscallOverride();
  ~SyscallOverride();
  SyscallOverride(const SyscallOverride&) = delete;
  SyscallOverride& operator=(const SyscallOverride&) = delete;

 private:
  Syscalls m_saved;
};

}  // namespace zrn::os
