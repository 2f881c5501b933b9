// Exclusive locks between processes that change one file: a lock held by a process that hangs
// is waited for a bounded time only, so no command of ours waits for ever.
#pragma once

#include <string>

namespace zrn {

class FileLock {
 public:
  // How long acquire() waits for another holder (about 10 s; tests shorten it).
  static int wait_ms();
  static void set_wait_ms(int ms);

  FileLock() = default;
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Locks the lock file at this path (made with mode 0600 when missing). False with reason
  // set when it cannot be opened or stays taken too long.
  bool acquire(const std::string& os_path, std::string& reason);
  // The same with the folder itself as the lock, so no lock file is left beside the user's.
  bool acquire_folder(const std::string& os_path, std::string& reason);
  void release();

 private:
  bool take(int fd, std::string& reason);
  int m_fd = -1;
};

}  // namespace zrn
