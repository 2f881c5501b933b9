// Downloads through curl from a local HTTP server that the test starts on a free port.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/os/process.h"
#include "support/programs.h"
#include "support/streams.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

class DownloadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!fs::exists("/usr/bin/curl")) return;
    std::string tmpl = (fs::temp_directory_path() / "zrn_http_XXXXXX").string();
    s_root = ::mkdtemp(tmpl.data());
    std::ofstream(s_root + "/hello.txt") << "hello world\n";
    std::ofstream(s_root + "/empty.txt");
    std::ofstream(s_root + "/a[1-3].txt") << "literal brackets";
    std::ofstream(s_root + "/a1.txt") << "glob expanded";
    fs::create_directories(s_root + "/sub");
    std::ofstream(s_root + "/sub/index.html") << "redirected";

    zrn::os::SpawnOptions options;
    options.argv = {"python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                    "--directory", s_root};
    options.output = zrn::os::Stdio::kPipe;
    options.error = zrn::os::Stdio::kNull;
    s_server = zrn::os::Process::start(options).release();
    if (!s_server) return;
    // The server prints "Serving HTTP on 127.0.0.1 port N ..." once it listens.
    std::string out;
    for (int i = 0; i < 500 && out.find(" port ") == std::string::npos; ++i) {
      ::poll(nullptr, 0, 10);
      s_server->read_available(zrn::os::Stream::kOutput, out);
    }
    const size_t at = out.find(" port ");
    if (at != std::string::npos) s_port = std::stoi(out.substr(at + 6));
  }
  static void TearDownTestSuite() {
    if (s_server) {
      s_server->terminate(1000ms);
      delete s_server;
      s_server = nullptr;
    }
    if (!s_root.empty()) fs::remove_all(s_root);
  }
  void SetUp() override {
    if (!fs::exists("/usr/bin/curl")) GTEST_SKIP() << "needs /usr/bin/curl";
    if (s_port <= 0) GTEST_SKIP() << "could not start python3 -m http.server";
  }
  std::string url(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(s_port) + path;
  }

  static inline std::string s_root;
  static inline zrn::os::Process* s_server = nullptr;
  static inline int s_port = 0;
};

}  // namespace

// Success needs curl's success and at least one byte; HTTP errors and empty answers fail.
TEST_F(DownloadTest, Answers) {
  struct Row {
    const char* label;
    std::string url;
    bool ok;
    std::string body;
  };
  const Row rows[] = {
      {"http.200", url("/hello.txt"), true, "hello world\n"},
      {"http.404", url("/missing.txt"), false, ""},
      {"http.empty_body", url("/empty.txt"), false, ""},
      {"http.redirect_followed", url("/sub"), true, "redirected"},
      {"url.brackets_literal", url("/a[1-3].txt"), true,
       "literal brackets"},
  };
  for (const Row& row : rows) {
    std::string body = "stale";
    EXPECT_EQ(zrn::LOADURLCROSSOS(row.url, body), row.ok) << row.label;
    EXPECT_EQ(body, row.body) << row.label;
  }
}

// The memory-stream form is emptied first and left at position 0 with the body.
TEST_F(DownloadTest, IntoMemoryStream) {
  zrn::TMemoryStream stream(std::string("old contents"));
  EXPECT_TRUE(zrn::LOADURLCROSSOS(url("/hello.txt"), stream));
  EXPECT_EQ(stream.position(), 0);
  EXPECT_EQ(stream.size(), 12);
  EXPECT_EQ(stream.bytes(), "hello world\n");
  EXPECT_FALSE(zrn::LOADURLCROSSOS(url("/missing.txt"), stream));
  EXPECT_EQ(stream.size(), 0);
}

// The URL is only ever a URL: not an option, not another protocol.
TEST_F(DownloadTest, UrlIsNeverAnOptionOrOtherProtocol) {
  std::string body;
  EXPECT_FALSE(zrn::LOADURLCROSSOS("--version", body));
  EXPECT_EQ(body, "");
  EXPECT_FALSE(zrn::LOADURLCROSSOS("-o/tmp/zrn_should_not_exist", body));
  EXPECT_FALSE(fs::exists("/tmp/zrn_should_not_exist"));
  EXPECT_FALSE(zrn::LOADURLCROSSOS("file://" + s_root + "/hello.txt", body));
  EXPECT_EQ(body, "");
}

// The capped form: a body above the cap is dropped and reported as a failure, one within it
// arrives whole.
TEST_F(DownloadTest, CappedBody) {
  std::string body;
  EXPECT_TRUE(zrn::LOADURLCROSSOS(url("/hello.txt"), body, 12));
  EXPECT_EQ(body, "hello world\n");
  EXPECT_FALSE(zrn::LOADURLCROSSOS(url("/hello.txt"), body, 11));
  EXPECT_EQ(body, "");
}
