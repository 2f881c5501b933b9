#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/file_stream.h"
#include "support/os_path.h"
#include "support/streams.h"
#include "tests/common/test_files.h"

using namespace zrn;

namespace {

class FileStream : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(m_dir.empty()); }
  std::string slurp(const std::string& name) { return zrn::test::read_file(m_dir + "/" + name); }
  void put(const std::string& name, const std::string& bytes) {
    std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
  }
  zrn::test::TempDir m_tmp{"zrn_fstream_"};
  std::string m_dir = m_tmp.path();
};

// Mode 0xFF00 creates or empties the file; other modes open it with the access of their two
// lowest bits, whatever share bits they carry.
TEST_F(FileStream, ModesSelectAccess) {
  put("f.txt", "old contents");
  {
    TZRNFileStream s(m_dir + "/F.TXT", ZRNFS::fmCreate);
    EXPECT_EQ(s.size(), 0);
    s.write_bytes("new");
  }
  EXPECT_EQ(slurp("f.txt"), "new");
  {
    TZRNFileStream s(m_dir + "/f.txt", ZRNFS::fmOpenRead | ZRNFS::fmShareDenyWrite);
    EXPECT_EQ(s.read_rest(), "new");
    EXPECT_THROW(s.write_bytes("x"), EWriteError);
  }
  {
    TZRNFileStream s(m_dir + "/f.txt", ZRNFS::fmOpenWrite | ZRNFS::fmShareExclusive);
    s.write_bytes("N");
    char c;
    EXPECT_THROW(s.read_buffer(&c, 1), EReadError);
  }
  {
    TZRNFileStream s(m_dir + "/f.txt", ZRNFS::fmOpenReadWrite);
    s.seek(0, SeekOrigin::kEnd);
    s.write_bytes("!");
    s.set_position(0);
    EXPECT_EQ(s.read_rest(), "New!");
    EXPECT_EQ(s.position(), 4);
  }
  EXPECT_EQ(slurp("f.txt"), "New!");
}

TEST_F(FileStream, DescriptorIsCloseOnExecAndClosed) {
  int fd;
  {
    TZRNFileStream s(m_dir + "/c.txt", ZRNFS::fmCreate);
    fd = s.handle();
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);
  }
  EXPECT_EQ(::fcntl(fd, F_GETFD), -1);  // the destructor closed it
}

TEST_F(FileStream, FailuresNameTheFileAsGiven) {
  const std::string missing = m_dir + "\\Missing.txt";
  try {
    TZRNFileStream s(missing, ZRNFS::fmOpenRead);
    FAIL();
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.class_name(), "EFOpenError");
    EXPECT_EQ(std::string(e.what()), "Unable to open file \"" + missing + "\": No such file or directory");
  }
  EXPECT_THROW(TZRNFileStream(m_dir + "/no/such/dir.txt", ZRNFS::fmCreate), EFCreateError);
}

TEST(MemoryStream, ReadWriteSeek) {
  TMemoryStream m;
  m.write_bytes("hello");
  EXPECT_EQ(m.size(), 5);
  m.seek(-2, SeekOrigin::kEnd);
  m.write_bytes("LOW");
  EXPECT_EQ(m.bytes(), "helLOW");
  m.set_position(1);
  char buf[3];
  m.read_buffer(buf, 3);
  EXPECT_EQ(std::string(buf, 3), "elL");
  EXPECT_EQ(m.read_rest(), "OW");
  EXPECT_THROW(m.read_buffer(buf, 1), EReadError);
  EXPECT_LT(m.seek(-1, SeekOrigin::kBeginning), 0);
  m.set_position(10);
  m.write_bytes("!");
  EXPECT_EQ(m.bytes(), std::string("helLOW\0\0\0\0!", 11));
}

}  // namespace

namespace {

// Regression: a folder opened for reading reported an end at 2^63 - 1, and loading a list from it
// tried to allocate that much. A folder is refused like a missing file, and a descriptor that
// cannot be read raises a read error instead of passing for an empty file.
TEST(FileStreamFolders, FolderIsNotAFile) {
  char tmpl[] = "/tmp/zrn_fdir_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  EXPECT_THROW(TZRNFileStream(tmpl, ZRNFS::fmOpenRead), EFOpenError);
  int fd = ::open(tmpl, O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  THandleStream s(fd);
  EXPECT_EQ(s.size(), 0);
  EXPECT_THROW(s.read_rest(), EReadError);
  ::close(fd);
  ::rmdir(tmpl);
}

// Streams without a size (pipes) are read to their end all the same.
TEST(FileStreamFolders, PipeReadsToEnd) {
  int fds[2];
  ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
  std::string data(200000, 'x');
  data[123456] = 'y';
  std::string got;
  {
    std::thread writer([&] {
      THandleStream w(fds[1]);
      w.write_bytes(data);
      ::close(fds[1]);
    });
    THandleStream r(fds[0]);
    got = r.read_rest();
    writer.join();
  }
  ::close(fds[0]);
  EXPECT_EQ(got, data);
}

}  // namespace
