// The shared whole-file read and save: FIFOs and devices refused without blocking, reads
// bounded by the size, saves that keep the old file on any failure, write through links,
// leave no temporary behind and remove those of writers that died.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/os/syscalls.h"
#include "support/file_lock.h"
#include "support/file_stream.h"
#include "support/safe_file.h"
#include "tests/common/test_files.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

std::size_t count_temporaries(const std::string& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().find(".tmp-") != std::string::npos) ++n;
  }
  return n;
}

// Readers take regular files only and never wait for a FIFO's writer or read a device for ever.
TEST(SafeFile, ReaderRefusesWhatIsNotARegularFile) {
  test::TempDir dir("zrn_safe_");
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* label;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"fifo", fifo, "Not a regular file"},
      {"device", "/dev/zero", "Not a regular file"},
      {"folder", dir.path(), "Is a directory"},
      {"missing", dir / "none", "No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string reason;
    EXPECT_FALSE(read_whole_file(c.path, &reason).has_value()) << c.label;
    EXPECT_EQ(reason, c.reason) << c.label;
  }
  try {
    read_whole_file_or_raise(fifo, "C:\\fifo");
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_STREQ(e.what(), "Unable to open file \"C:\\fifo\": Not a regular file");
  }
}

// The read stops at the size fstat gave, whatever the descriptor would still deliver.
TEST(SafeFile, ReadStopsAtTheSizeWhenOpened) {
  test::TempDir dir("zrn_safe_");
  const std::string path = dir / "f";
  test::write_file(path, "0123456789");
  os::SyscallOverride restore;
  os::sys().read = [](int, void* buf, size_t count) -> ssize_t {
    std::memset(buf, 'x', count);
    return static_cast<ssize_t>(count);  // a file that never ends
  };
  EXPECT_EQ(read_whole_file(path).value_or("?"), "xxxxxxxxxx");
}

// A save that fails anywhere (full disk on write or on sync) leaves the old file whole and no
// temporary behind, and says which file and why.
TEST(SafeFile, FailedSaveKeepsTheOldFile) {
  test::TempDir dir("zrn_safe_");
  const std::string path = dir / "settings.ini";
  test::write_file(path, "old");
  struct Case {
    const char* label;
    bool fail_write;
  };
  for (const Case c : {Case{"write.enospc", true}, Case{"fsync.enospc", false}}) {
    os::SyscallOverride restore;
    if (c.fail_write) {
      os::sys().write = [](int, const void*, size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
      };
    } else {
      os::sys().fsync = [](int) {
        errno = ENOSPC;
        return -1;
      };
    }
    try {
      write_file_atomically(path, "new content", "settings.ini");
      ADD_FAILURE() << c.label;
    } catch (const EFCreateError& e) {
      EXPECT_STREQ(e.what(), "Unable to create file \"settings.ini\": No space left on device") << c.label;
    }
    EXPECT_EQ(test::read_file(path), "old") << c.label;
    EXPECT_EQ(count_temporaries(dir.path()), 0u) << c.label;
  }
}

// A save onto a link (also a chain of links, also a dangling one) writes the final target;
// a FIFO under the name is refused, never replaced by a plain file.
TEST(SafeFile, SaveWritesThroughLinksAndRefusesFifos) {
  test::TempDir dir("zrn_safe_");
  fs::create_directory(dir / "real");
  test::write_file(dir / "real/target.json", "old");
  fs::create_symlink("real/target.json", dir / "one");
  fs::create_symlink(dir / "one", dir / "two");
  write_file_atomically(dir / "two", "new", "two");
  EXPECT_TRUE(fs::is_symlink(dir / "two"));
  EXPECT_TRUE(fs::is_symlink(dir / "one"));
  EXPECT_EQ(test::read_file(dir / "real/target.json"), "new");

  fs::create_symlink("real/later.txt", dir / "dangling");
  write_file_atomically(dir / "dangling", "made", "dangling");
  EXPECT_EQ(test::read_file(dir / "real/later.txt"), "made");

  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_THROW(write_file_atomically(fifo, "x", "fifo"), EFCreateError);
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// A kept mode survives the save; the file's data is synced before the rename and the folder after.
TEST(SafeFile, SaveKeepsModeAndSyncsFileThenFolder) {
  test::TempDir dir("zrn_safe_");
  const std::string path = dir / "f";
  test::write_file(path, "old");
  ::chmod(path.c_str(), 0640);
  static int syncs;
  syncs = 0;
  {
    os::SyscallOverride restore;
    os::sys().fsync = [](int fd) {
      ++syncs;
      return ::fsync(fd);
    };
    write_file_atomically(path, "new", "f");
  }
  EXPECT_EQ(syncs, 2);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(test::read_file(path), "new");
}

// Temporaries of this target whose writer is gone are removed by the next save; those of a
// live writer, of other targets and look-alike names stay.
TEST(SafeFile, StaleTemporariesOfDeadWritersAreRemoved) {
  test::TempDir dir("zrn_safe_");
  const pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string stale = dir / ("list.txt.tmp-" + std::to_string(dead) + "-3");
  const std::string live = dir / ("list.txt.tmp-" + std::to_string(getppid()) + "-1");
  const std::string other = dir / ("other.txt.tmp-" + std::to_string(dead) + "-1");
  const std::string lookalike = dir / "list.txt.tmp-notes";
  for (const std::string& p : {stale, live, other, lookalike}) test::write_file(p, "x");
  write_file_atomically(dir / "list.txt", "a", "list.txt");
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::exists(lookalike));
}

// A writer killed in the middle of a save (kill -9 while its data goes out) leaves the old file
// whole; its temporary is removed by the next save of that file.
TEST(SafeFile, KilledWriterLeavesOldFileAndItsTemporaryGoes) {
  test::TempDir dir("zrn_safe_");
  const std::string path = dir / "registry.xml";
  test::write_file(path, "old whole file");
  const pid_t child = fork();
  if (child == 0) {
    os::sys().write = [](int fd, const void* buf, size_t n) -> ssize_t {
      ::write(fd, buf, n / 2);
      ::kill(::getpid(), SIGKILL);
      return -1;
    };
    write_file_atomically(path, std::string(100000, 'n'), "registry.xml");
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(test::read_file(path), "old whole file");
  EXPECT_EQ(count_temporaries(dir.path()), 1u);
  write_file_atomically(path, "new", "registry.xml");
  EXPECT_EQ(count_temporaries(dir.path()), 0u);
  EXPECT_EQ(test::read_file(path), "new");
}

// A lock held elsewhere is waited for a bounded time only.
TEST(SafeFile, LockWaitEnds) {
  test::TempDir dir("zrn_safe_");
  const int saved = FileLock::wait_ms();
  FileLock::set_wait_ms(100);
  FileLock holder, waiter;
  std::string reason;
  ASSERT_TRUE(holder.acquire(dir / "x.lock", reason));
  EXPECT_FALSE(waiter.acquire(dir / "x.lock", reason));
  EXPECT_EQ(reason, "locked by another process");
  holder.release();
  EXPECT_TRUE(waiter.acquire(dir / "x.lock", reason));
  FileLock::set_wait_ms(saved);
}

}  // namespace
}  // namespace zrn
