// FILE and DIRECTORY as scripts use them, on a temporary tree made by each test.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

namespace fs = std::filesystem;

struct Tree {
  TempDir dir;
  std::string at(const std::string& name) const { return dir.path() + "/" + name; }
  void file(const std::string& name, const std::string& data) const {
    fs::create_directories(fs::path(at(name)).parent_path());
    write_file(at(name), data);
  }
  void folder(const std::string& name) const { fs::create_directories(at(name)); }
  bool exists(const std::string& name) const {
    return fs::exists(fs::symlink_status(at(name)));
  }
  std::string read(const std::string& name) const { return read_file(at(name)); }
};

ScriptRun run_in(const Tree& tree, const std::string& source) {
  RunOptions options;
  options.cwd = tree.dir.path();
  return run_script(source, options);
}

void set_mtime(const std::string& path, time_t when) {
  const struct timespec times[2] = {{when, 0}, {when, 0}};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

int64_t mtime_of(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mtime : -1;
}

// Copy, move and delete take wildcards (files only, any letter case) and CR LF name lists;
// a copy keeps the modification time; a list with one bad name still handles the others and
// reports OK false; a pattern without matches is success.
TEST(FileScripts, CopyMoveDeleteWithWildcardsAndLists) {
  Tree t;
  t.file("src/a.txt", "A");
  t.file("src/B.TXT", "B");
  t.file("src/c.log", "C");
  t.folder("src/sub.txt");
  t.folder("dst");
  t.folder("two");
  set_mtime(t.at("src/a.txt"), 1000000000);
  const ScriptRun r = run_in(t, R"(
FILE COPY,SRC\*.txt,dst
%Z = @OK()
WRITELINE CONSOLE,copy [%Z]
FILE COPY,src\*.none,dst
%Z = @OK()
WRITELINE CONSOLE,nomatch [%Z]
FILE COPY,src\a.txt@CR()@LF()src\c.log@CR()@LF(),two
%Z = @OK()
WRITELINE CONSOLE,list [%Z]
FILE DELETE,two\a.txt@CR()@LF()two\missing@CR()@LF()two\c.log
%Z = @OK()
WRITELINE CONSOLE,delete [%Z]
FILE RENAME,src\c.log,d.log
%Z = @OK()
WRITELINE CONSOLE,rename [%Z]
FILE RENAME,src\d.log,dst\moved.log
%Z = @OK()
WRITELINE CONSOLE,move [%Z]
FILE RENAME,dst\*.TXT,.\two
%Z = @OK()
WRITELINE CONSOLE,wildmove [%Z]
FILE DELETE,two\*.txt
%Z = @OK()
WRITELINE CONSOLE,wilddelete [%Z]
)");
  EXPECT_EQ(r.out,
            "copy [1]\r\nnomatch [1]\r\nlist [1]\r\ndelete []\r\nrename [1]\r\nmove [1]\r\n"
            "wildmove [1]\r\nwilddelete [1]\r\n");
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
  EXPECT_EQ(mtime_of(t.at("src/a.txt")), 1000000000);
  EXPECT_FALSE(t.exists("dst/a.txt"));  // moved on to two, then deleted
  EXPECT_FALSE(t.exists("two/a.txt"));
  EXPECT_FALSE(t.exists("two/B.TXT"));
  EXPECT_FALSE(t.exists("dst/sub.txt"));  // folders never match
  EXPECT_FALSE(t.exists("two/c.log"));
  EXPECT_EQ(t.read("dst/moved.log"), "C");
  EXPECT_EQ(t.read("src/a.txt"), "A");
  EXPECT_TRUE(t.exists("src/sub.txt"));
}

// The copy's time: the destination gets the source's modification time.
TEST(FileScripts, CopyKeepsTimeAndReplacesTarget) {
  Tree t;
  t.file("a.txt", "new contents");
  t.file("b.txt", "old and longer contents");
  set_mtime(t.at("a.txt"), 1000000000);
  const ScriptRun r = run_in(t, "FILE COPY,A.TXT,b.txt,@UPPER(ignored)\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n");
  EXPECT_EQ(r.out, "[1]\r\n") << r.err;
  EXPECT_EQ(t.read("b.txt"), "new contents");
  EXPECT_EQ(mtime_of(t.at("b.txt")), 1000000000);
}

// Regression: copying a file onto itself (by its own name, into its own folder, by a wildcard
// into the source folder, or onto a hard link of itself) emptied it. It is refused with OK
// false and the contents stay.
TEST(FileScripts, CopyOntoItselfIsRefused) {
  Tree t;
  t.file("src/a.txt", "keep me");
  t.file("src/b.txt", "keep me too");
  ASSERT_EQ(::link(t.at("src/a.txt").c_str(), t.at("twin.txt").c_str()), 0);
  const ScriptRun r = run_in(t, R"(
FILE COPY,src\a.txt,src\A.txt
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE COPY,src\a.txt,src
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE COPY,src\*.txt,src
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE COPY,twin.txt,src\a.txt
%Z = @OK()
WRITELINE CONSOLE,[%Z]
)");
  EXPECT_EQ(r.out, "[]\r\n[]\r\n[]\r\n[]\r\n") << r.err;
  EXPECT_EQ(t.read("src/a.txt"), "keep me");
  EXPECT_EQ(t.read("src/b.txt"), "keep me too");
}

// FILE DELETE refuses folders; DIRECTORY DELETE removes a folder with its content, a file
// given to it as a file. Regression: links inside the tree are removed as links and what they
// point to outside the tree stays; a link given as the folder goes alone.
TEST(FileScripts, DeleteFoldersNeverFollowsLinks) {
  Tree t;
  t.file("tree/x/deep.txt", "d");
  t.file("outside/precious.txt", "p");
  fs::create_directory_symlink(t.at("outside"), t.at("tree/x/link"));
  fs::create_symlink(t.at("outside/precious.txt"), t.at("tree/filelink"));
  fs::create_directory_symlink(t.at("outside"), t.at("toplink"));
  t.file("lone.txt", "l");
  const ScriptRun r = run_in(t, R"(
FILE DELETE,tree
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY DELETE,TREE
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY DELETE,toplink
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY DELETE,lone.txt
%Z = @OK()
WRITELINE CONSOLE,[%Z]
)");
  EXPECT_EQ(r.out, "[]\r\n[1]\r\n[1]\r\n[1]\r\n") << r.err;
  EXPECT_FALSE(t.exists("tree"));
  EXPECT_FALSE(t.exists("toplink"));
  EXPECT_FALSE(t.exists("lone.txt"));
  EXPECT_EQ(t.read("outside/precious.txt"), "p");
}

// DIRECTORY CREATE makes missing parents and reports an existing folder as failure; CHANGE
// moves the current folder that later relative names use; RENAME takes a bare name relative
// to the current folder.
TEST(FileScripts, DirectoryCreateChangeRename) {
  Tree t;
  const ScriptRun r = run_in(t, R"(
DIRECTORY CREATE,one\two\three\
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY CREATE,one\two
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY CHANGE,ONE\Two
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY RENAME,three,four
%Z = @OK()
WRITELINE CONSOLE,[%Z]
DIRECTORY CHANGE,nowhere
%Z = @OK()
WRITELINE CONSOLE,[%Z]
)");
  EXPECT_EQ(r.out, "[1]\r\n[]\r\n[1]\r\n[1]\r\n[]\r\n") << r.err;
  EXPECT_TRUE(fs::is_directory(t.at("one/two/four")));
  EXPECT_FALSE(t.exists("one/two/three"));
}

// SETATTR: +R makes the file read-only, -R writable again, other letters only change bits
// that never reach the disk. SETDATE: an empty part keeps that part of the file's time.
TEST(FileScripts, AttributesAndDates) {
  Tree t;
  t.file("f.txt", "x");
  // 2001-09-09 01:46:40 UTC; the script runs with the same time zone as this test.
  set_mtime(t.at("f.txt"), 1000000000);
  const ScriptRun r = run_in(t, R"(
FILE SETATTR,f.txt,+RHS
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETATTR,f.txt,-R
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETDATE,f.txt,,25-12-2020
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETDATE,f.txt,10:30:15
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETDATE,f.txt,nonsense,99-99-99
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETDATE,missing.txt,10:00
%Z = @OK()
WRITELINE CONSOLE,[%Z]
FILE SETATTR,missing.txt,+R
%Z = @OK()
WRITELINE CONSOLE,[%Z]
)");
  EXPECT_EQ(r.err.find("error"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "[1]\r\n[1]\r\n[1]\r\n[1]\r\n[1]\r\n[]\r\n[]\r\n");
  struct stat st {};
  ASSERT_EQ(::stat(t.at("f.txt").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u);
  const time_t when = st.st_mtime;
  struct tm local {};
  localtime_r(&when, &local);
  time_t original = 1000000000;
  struct tm before {};
  localtime_r(&original, &before);
  EXPECT_EQ(local.tm_year, 120);
  EXPECT_EQ(local.tm_mon, 11);
  EXPECT_EQ(local.tm_mday, 25);
  EXPECT_EQ(local.tm_hour, 10);
  EXPECT_EQ(local.tm_min, 30);
  EXPECT_EQ(local.tm_sec, 15);
}

// +R reaches the disk: the file's write bits go.
TEST(FileScripts, ReadOnlyReachesTheDisk) {
  Tree t;
  t.file("f.txt", "x");
  const ScriptRun r = run_in(t, "FILE SETATTR,f.txt,+R\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n");
  EXPECT_EQ(r.out, "[1]\r\n") << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(t.at("f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ::chmod(t.at("f.txt").c_str(), 0644);
}

// Missing parameters are error 2 and nothing is done; a verb not at a verb's position is
// error 14 (SET is SETDATE, the first verb it begins); SETICON always fails.
TEST(FileScripts, Errors) {
  struct Case {
    const char* label;
    const char* source;
    const char* out;
    const char* error;
  };
  const Case cases[] = {
      {"file.no_verb", "FILE\n", "", "error   2"},
      {"file.no_source", "FILE COPY\n", "", "error   2"},
      {"copy.no_target", "FILE COPY,f.txt\n", "", "error   2"},
      {"rename.no_target", "FILE RENAME,f.txt\n", "", "error   2"},
      {"verb.attr", "FILE ATTR,f.txt\n", "", "error  14"},
      {"verb.set_is_setdate", "FILE SET,f.txt,12:00\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n", "[1]\r\n",
       nullptr},
      {"seticon.fails", "FILE SETICON,f.txt,x.ico\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n", "[]\r\n",
       nullptr},
      {"seticon.no_icon", "FILE SETICON,f.txt\n", "", "error   2"},
      {"dir.no_folder", "DIRECTORY CREATE\n", "", "error   2"},
      {"dir.bad_verb", "DIRECTORY MAKE,x\n", "", "error  14"},
      {"dir.rename_no_name", "DIRECTORY RENAME,x\n", "", "error   2"},
  };
  for (const Case& c : cases) {
    Tree t;
    t.file("f.txt", "x");
    const ScriptRun r = run_in(t, c.source);
    ASSERT_TRUE(r.packed) << c.label << r.pack_output;
    if (c.error) {
      EXPECT_NE(r.err.find(c.error), std::string::npos) << c.label << ": " << r.err;
    }
    if (c.out) {
      EXPECT_EQ(r.out, c.out) << c.label << ": " << r.err;
    }
    EXPECT_TRUE(t.exists("f.txt")) << c.label;
    ::chmod(t.at("f.txt").c_str(), 0644);
  }
}

// A SETATTR letter other than + - A H R S is error 13, and the walk goes on: R still applies.
TEST(FileScripts, BadAttributeLetterStillAppliesReadOnly) {
  Tree t;
  t.file("f.txt", "x");
  const ScriptRun r = run_in(t, "FILE SETATTR,f.txt,+QR\n");
  EXPECT_NE(r.err.find("error  13"), std::string::npos) << r.err;
  struct stat st {};
  ASSERT_EQ(::stat(t.at("f.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  ::chmod(t.at("f.txt").c_str(), 0644);
}

// A one-shot HTTP server on the loopback: answers the first request with body.
class OneShotServer {
 public:
  explicit OneShotServer(std::string body) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    ::listen(m_fd, 1);
    m_thread = std::thread([this, body] {
      const int c = ::accept(m_fd, nullptr, nullptr);
      if (c < 0) return;
      char buf[4096];
      std::string request;
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      const std::string reply = "HTTP/1.0 200 OK\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\n\r\n" + body;
      (void)!::write(c, reply.data(), reply.size());
      ::close(c);
    });
  }
  ~OneShotServer() {
    ::shutdown(m_fd, SHUT_RDWR);
    ::close(m_fd);
    m_thread.join();
  }
  int port() const { return m_port; }

 private:
  int m_fd = -1;
  int m_port = 0;
  std::thread m_thread;
};

// FILE COPY of a URL into an existing folder saves it there under the URL's last name; a
// download that fails gives OK false and writes nothing.
TEST(FileScripts, CopyFromUrl) {
  Tree t;
  t.folder("dl");
  OneShotServer server("payload");
  const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/files/data.bin";
  const ScriptRun r = run_in(t, "FILE COPY," + url + ",dl\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n"
                                "FILE COPY,http://127.0.0.1:1/x.bin,dl\n%Z = @OK()\nWRITELINE CONSOLE,[%Z]\n");
  EXPECT_EQ(r.out, "[1]\r\n[]\r\n") << r.err;
  EXPECT_EQ(t.read("dl/data.bin"), "payload");
  EXPECT_FALSE(t.exists("dl/x.bin"));
}

}  // namespace
}  // namespace zrn::test
