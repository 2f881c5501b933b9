// The signing tool: key files, signature files the runtime check accepts, refusals of bad
// input, and the build's own signing step on a small library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "crypto/encoding.h"
#include "crypto/plugin_keys.h"
#include "crypto/plugin_verify.h"
#include "tools/zrnsign/plugin_signer.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

class ZrnSign : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("zrnsign_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string path(const char* name) const { return (m_dir / name).string(); }
  int run(std::vector<std::string> args) {
    m_out.str("");
    m_err.str("");
    return zrnsign_main(args, m_out, m_err);
  }
  fs::path m_dir;
  std::ostringstream m_out, m_err;
};

// keygen makes a private file and prints the public key; sign + the runtime check agree.
TEST_F(ZrnSign, KeygenSignVerify) {
  const std::string key = path("k.key"), lib = path("libx.so");
  ASSERT_EQ(run({"keygen", key}), 0) << m_err.str();
  const std::string pub_hex = m_out.str().substr(0, 64);
  struct stat st {};
  ASSERT_EQ(stat(key.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(run({"keygen", key}), 1) << "an existing key is never overwritten";
  ASSERT_EQ(run({"pubkey", key}), 0);
  EXPECT_EQ(m_out.str().substr(0, 64), pub_hex);

  std::ofstream(lib, std::ios::binary) << "some library";
  ASSERT_EQ(run({"sign", key, lib, "--name", "X lib", "--ent", "a=b"}), 0) << m_err.str();
  EXPECT_EQ(run({"verify", pub_hex, lib}), 0) << m_out.str();
  TPluginInfo info;
  TEdPublic pub;
  const std::string raw = ZRNHEXDEC(pub_hex);
  std::copy(raw.begin(), raw.end(), pub.begin());
  ASSERT_TRUE(VERIFYPLUGIN(lib, pub, info));
  EXPECT_EQ(info.id, "libx");  // default id: file name before its first "."
  EXPECT_EQ(info.name, "X lib");
  EXPECT_EQ(info.kind, "extension");
  EXPECT_EQ(info.ent, "a=b");
  std::ofstream(lib, std::ios::app) << "!";
  EXPECT_EQ(run({"verify", pub_hex, lib}), 1);
}

// Input the signature format cannot carry, or a key other than the expected one, is refused
// and leaves no signature file.
TEST_F(ZrnSign, Refusals) {
  const std::string key = path("k.key"), lib = path("y.so");
  ASSERT_EQ(run({"keygen", key}), 0);
  std::ofstream(lib, std::ios::binary) << "lib";
  const struct {
    const char* label;
    std::vector<std::string> args;
  } rows[] = {
      {"refuse.empty_id", {"sign", key, lib, "--id", ""}},
      {"refuse.newline_in_value", {"sign", key, lib, "--name", "a\nid=evil"}},
      {"refuse.cr_in_value", {"sign", key, lib, "--ent", "a\rb"}},
      {"refuse.long_info", {"sign", key, lib, "--ent", std::string(70000, 'e')}},
      {"refuse.wrong_expected_key", {"sign", key, lib, "--expect", std::string(64, '0')}},
      {"refuse.missing_library", {"sign", key, path("none.so")}},
      {"refuse.bad_key_file", {"sign", lib, lib}},
      {"refuse.unknown_option", {"sign", key, lib, "--bogus", "1"}},
  };
  for (const auto& r : rows) {
    EXPECT_NE(run(r.args), 0) << r.label;
    EXPECT_FALSE(fs::exists(lib + ".sig")) << r.label;
  }
}

// embed creates the key once and keeps it; the generated source names the same public key.
TEST_F(ZrnSign, EmbedKeepsKey) {
  const std::string key = path("build.key"), cpp = path("pub.cpp");
  ASSERT_EQ(run({"embed", key, cpp}), 0) << m_err.str();
  std::stringstream first;
  first << std::ifstream(cpp).rdbuf();
  ASSERT_EQ(run({"embed", key, cpp}), 0);
  std::stringstream second;
  second << std::ifstream(cpp).rdbuf();
  EXPECT_EQ(first.str(), second.str());
  EXPECT_NE(first.str().find("const TEdPublic PLGPUB"), std::string::npos);
}

// The library signed by zrn_sign_library() verifies against the key compiled into PLGPUB.
TEST(ZrnSignBuild, SignedTestLibraryVerifies) {
#ifdef ZRN_SIGN_TESTLIB
  TPluginInfo info;
  ASSERT_TRUE(VERIFYPLUGIN(ZRN_SIGN_TESTLIB, PLGPUB, info));
  EXPECT_EQ(info.id, "zrnsigntest");
  EXPECT_EQ(info.name, "Signing test");
  EXPECT_EQ(info.kind, "test");
  EXPECT_EQ(info.ent, "built by ctest");
#else
  GTEST_SKIP() << "the build has no signing key (ZRN_PLUGIN_PUBKEY without ZRN_PLUGIN_SECKEY)";
#endif
}

}  // namespace
}  // namespace zrn
