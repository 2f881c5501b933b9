// Starting programs and documents, the parameter split, and script-relative names.
#include "support/programs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/process.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

using zrn::test::read_file;

void write_script(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body;
  ::chmod(path.c_str(), 0755);
}

// A temporary folder holding stand-in programs, put first on PATH for the test.
class ProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_root + "/bin");
    fs::create_directories(m_root + "/Work Dir");
    // Records each argument on a line of its own, and the folder it ran in.
    const std::string record = "pwd > \"" + m_root + "/pwd.out\"\n" +
                               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + m_root +
                               "/args.out\"\n";
    write_script(m_root + "/bin/xdg-open", record + "exit 5\n");
    write_script(m_root + "/bin/zrnprog", record + "exit 3\n");
    write_script(m_root + "/Run.sh", record + "exit 9\n");
    std::ofstream(m_root + "/Notes.txt") << "text";
    const char* path = std::getenv("PATH");
    m_old_path = path ? path : "";
    ::setenv("PATH", (m_root + "/bin:" + m_old_path).c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", m_old_path.c_str(), 1);
  }
  std::vector<std::string> args() {
    std::vector<std::string> lines;
    std::string text = read_file(m_root + "/args.out");
    size_t pos = 0;
    while (pos < text.size()) {
      size_t eol = text.find('\n', pos);
      lines.push_back(text.substr(pos, eol - pos));
      pos = eol + 1;
    }
    return lines;
  }

  zrn::test::TempDir m_tmp{"zrn_prog_"};
  std::string m_root = m_tmp.path();
  std::string m_old_path;
};

using Args = std::vector<std::string>;

}  // namespace

// Parameters split at blanks outside quotes; a wholly quoted argument loses its quotes.
TEST(SplitParameters, Table) {
  struct Row {
    const char* label;
    const char* text;
    Args expected;
  };
  const Row rows[] = {
      {"blanks.mixed", " a\tb\r\nc  ", {"a", "b", "c"}},
      {"quote.double_with_blank", "x \"two words\" y", {"x", "two words", "y"}},
      {"quote.single", "'it is'", {"it is"}},
      {"quote.inner_kept", "--name=\"a b\"", {"--name=\"a b\""}},
      {"quote.other_kind_inside", "\"it's\"", {"it's"}},
      {"quote.empty_dropped", "a \"\" b", {"a", "b"}},
      {"empty", "", {}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zrn::split_parameters(row.text), row.expected) << row.label;
  }
}

// Executable files and bare names on PATH run with the split parameters; waiting gives their
// exit code; the working folder is translated and used.
TEST_F(ProgramsTest, RunsPrograms) {
  EXPECT_EQ(zrn::SHELLEXEC("open", m_root + "\\run.SH", "one \"two three\"", m_root + "/work dir",
                           5, true, 0),
            9);
  EXPECT_EQ(args(), (Args{"one", "two three"}));
  EXPECT_EQ(read_file(m_root + "/pwd.out"), m_root + "/Work Dir\n");

  EXPECT_EQ(zrn::SHELLEXEC("", "zrnprog", "a", "", 5, true, 0), 3);
  EXPECT_EQ(args(), (Args{"a"}));

  fs::remove(m_root + "/args.out");
  EXPECT_EQ(zrn::SHELLEXEC("", "zrnprog", "later", "", 5, false, 0), 0);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 500 && zrn::os::detached_count() > 0; ++i) std::this_thread::sleep_for(10ms);
    return zrn::os::detached_count() == 0;
  }());
  EXPECT_EQ(args(), (Args{"later"}));
}

// Everything else goes to the opener as one argument, without the parameters; a name that
// starts with "-" goes as an absolute path so it cannot be taken for an option.
TEST_F(ProgramsTest, OpensDocuments) {
  struct Row {
    const char* label;
    std::string file;
    Args expected;
  };
  const Row rows[] = {
      {"document.translated", m_root + "/notes.TXT", {m_root + "/Notes.txt"}},
      {"folder", m_root + "/WORK DIR", {m_root + "/Work Dir"}},
      {"url.double_slash_kept", "https://example.org/a?b=c", {"https://example.org/a?b=c"}},
      {"missing_name", "nowhere.doc", {"nowhere.doc"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zrn::SHELLEXEC("open", row.file, "ignored params", "", 5, true, 0), 5) << row.label;
    EXPECT_EQ(args(), row.expected) << row.label;
  }

  const fs::path old = fs::current_path();
  fs::current_path(m_root);
  EXPECT_EQ(zrn::SHELLEXEC("", "--help", "", "", 5, true, 0), 5);
  EXPECT_EQ(args(), Args{m_root + "/--help"});
  fs::current_path(old);

  ::setenv("PATH", "/nonexistent", 1);
  EXPECT_EQ(zrn::SHELLEXEC("", m_root + "/Notes.txt", "", "", 5, true, 0), -1);
  EXPECT_EQ(zrn::SHELLEXEC("", "", "", "", 5, true, 0), -1);
}

// A name is found as given (made absolute), else beside the program, else kept.
TEST_F(ProgramsTest, ScriptPath) {
  const fs::path old = fs::current_path();
  fs::current_path(m_root);
  zrn::APPPATH = m_root + "/bin/";
  EXPECT_EQ(zrn::SCRIPTPATH("notes.txt"), m_root + "/Notes.txt");
  EXPECT_EQ(zrn::SCRIPTPATH("zrnprog"), m_root + "/bin/zrnprog");
  EXPECT_EQ(zrn::SCRIPTPATH("Work Dir"), "Work Dir");  // folders do not count
  EXPECT_EQ(zrn::SCRIPTPATH("nowhere.wav"), "nowhere.wav");
  zrn::APPPATH.clear();
  fs::current_path(old);
}
