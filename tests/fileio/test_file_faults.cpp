// The descriptor layer under trouble: partial, interrupted and refused writes, a reader that went
// away, closed standard descriptors at start, descriptors leaking into started programs, and read
// counts far beyond what the source holds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "commands/fileio/disk_files.h"
#include "platform/os/syscalls.h"
#include "tests/engine/engine_test_util.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

class FileFaults : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zrnfilefault" + std::to_string(::getpid()) + "_" +
                                       testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string get(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Runs a script whose "$D" stands for the test folder and leaves the run open, so the slots and
  // variables can be looked at; finish with ENDRUN().
  void start(std::string source) {
    for (size_t at; (at = source.find("$D")) != std::string::npos;)
      source.replace(at, 2, dir.string());
    register_builtin_handlers();
    SCRIPT = compile(source);
    STARTRUN({});
  }
  static const std::string& var(char letter) {
    return current_frame().v[static_cast<size_t>(9 + letter - 'A')];
  }
  fs::path dir;
};

// Writes through the slot complete however the system splits or interrupts them, and a refused
// write reports OK false.
TEST_F(FileFaults, WritesCompleteOrFail) {
  const std::string text(1000, 'x');
  {
    os::SyscallOverride keep;
    os::sys().write = [](int fd, const void* b, size_t n) -> ssize_t {
      static int calls = 0;
      if (fd > 2 && ++calls % 3 == 0) {
        errno = EINTR;
        return -1;
      }
      return ::write(fd, b, fd > 2 && n > 7 ? 7 : n);
    };
    start("%F = @NEW(FILE,$D/out,CREATE)\nWRITE %F," + text + "\n%R = @OK()\n");
    EXPECT_EQ(ERRNO, 0);
    EXPECT_EQ(var('R'), "1");
    ENDRUN();
  }
  EXPECT_EQ(get("out"), text);
  {
    os::SyscallOverride keep;
    os::sys().write = [](int fd, const void* b, size_t n) -> ssize_t {
      if (fd <= 2) return ::write(fd, b, n);
      errno = ENOSPC;
      return -1;
    };
    start("%F = @NEW(FILE,$D/full,CREATE)\nWRITELINE %F,abc\n%R = [@OK()]\n");
    EXPECT_EQ(var('R'), "[]");
    ENDRUN();
  }
}

// A console whose reader has gone: the write reports failure and the process lives on, with no
// broken-pipe signal left pending and the signal mask as it was.
TEST_F(FileFaults, BrokenConsolePipe) {
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ::close(p[0]);
  fflush(stdout);
  const int saved = ::dup(1);
  ::dup2(p[1], 1);
  ::close(p[1]);
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  start("WRITELINE CONSOLE,lost\n%R = [@OK()]\n");
  const std::string r = var('R');
  ENDRUN();
  ::dup2(saved, 1);
  ::close(saved);
  EXPECT_EQ(r, "[]");
  sigset_t pending, after;
  sigpending(&pending);
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
  EXPECT_EQ(sigismember(&after, SIGPIPE), sigismember(&before, SIGPIPE));
}

// A closed standard input is given /dev/null at run start, so no slot gets descriptor 0 (which
// would read as a free slot); every slot's descriptor is closed on exec, whatever the mode.
TEST_F(FileFaults, SlotDescriptors) {
  const int saved = ::dup(0);
  ::close(0);
  start("%A = @NEW(FILE,$D/a,CREATE)\nWRITE %A,hi\n%B = @NEW(FILE,$D/a,READ)\n"
        "%C = @NEW(FILE,$D/a,WRITE)\n%D = @NEW(FILE,$D/a,APPEND)\n");
  const int32_t error = ERRNO;
  const bool std_in_open = ::fcntl(0, F_GETFD) >= 0;
  char target[64] = {};
  const ssize_t n = ::readlink("/proc/self/fd/0", target, sizeof target - 1);
  std::vector<uint64_t> handles;
  std::vector<int> flags;
  for (const TDiskFile& f : DISKFILE) {
    if (f.Handle == 0) continue;
    handles.push_back(f.Handle);
    flags.push_back(::fcntl(static_cast<int>(f.Handle), F_GETFD));
  }
  ENDRUN();
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(std_in_open);
  EXPECT_EQ(std::string(target, n > 0 ? static_cast<size_t>(n) : 0), "/dev/null");
  ASSERT_EQ(handles.size(), 4u);
  for (size_t i = 0; i < handles.size(); ++i) {
    EXPECT_GT(handles[i], 2u) << i;
    EXPECT_TRUE(flags[i] >= 0 && (flags[i] & FD_CLOEXEC) != 0) << i;
  }
  EXPECT_EQ(get("a"), "hi");
}

long peak_kb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

// @READ takes room for what the source can give, not for the count asked: a count of hundreds of
// megabytes on a three-byte file or on a pipe returns the bytes without growing the process.
TEST_F(FileFaults, ReadCountBeyondSource) {
  std::ofstream(dir / "small", std::ios::binary) << "ABC";
  int p[2];
  ASSERT_EQ(::pipe(p), 0);
  ASSERT_EQ(::write(p[1], "hello", 5), 5);
  ::close(p[1]);
  const int saved = ::dup(0);
  ::dup2(p[0], 0);
  ::close(p[0]);
  const long before = peak_kb();
  start("%F = @NEW(FILE,$D/small,READ)\n%A = @READ(%F,400000000)\n%B = @READ(CONSOLE,400000000)\n");
  const std::string a = var('A');
  const std::string b = var('B');
  ENDRUN();
  ::dup2(saved, 0);
  ::close(saved);
  EXPECT_EQ(a, "ABC");
  EXPECT_EQ(b, "hello");
  EXPECT_LT(peak_kb() - before, 64 * 1024);
}

}  // namespace
}  // namespace zrn::test
