#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "support/text_helpers.h"

using namespace zrn;

namespace {

struct ValCase {
  const char* label;
  std::string text;
  int64_t value;
  bool invalid;
};

// The language's integer grammar: decimal within 64 bits, hexadecimal with all 64 bits as two's
// complement, no trailing text, and the platform's foreign prefixes refused.
TEST(TextHelpers, ValstrGrammar) {
  const ValCase cases[] = {
      {"empty", "", 0, false},
      {"dec.plain", "12", 12, false},
      {"dec.blanks_sign", "  -12", -12, false},
      {"dec.plus", "+7", 7, false},
      {"dec.zero", "0", 0, false},
      {"hex.dollar", "$1F", 31, false},
      {"hex.0x", "0x1f", 31, false},
      {"hex.x", "x1F", 31, false},
      {"hex.0X_neg", "-0X10", -16, false},
      {"hex.all_ones", "$FFFFFFFFFFFFFFFF", -1, false},
      {"hex.min", "$8000000000000000", INT64_MIN, false},
      {"hex.neg_min", "-$8000000000000000", INT64_MIN, false},
      {"hex.leading_zeros", "$0000000000000000001", 1, false},
      {"hex.17_digits", "$1FFFFFFFFFFFFFFFF", 0, true},
      {"hex.no_digit", "0x", 0, true},
      {"hex.dollar_only", "$", 0, true},
      {"dec.max", "9223372036854775807", INT64_MAX, false},
      {"dec.above_max", "9223372036854775808", 0, true},
      {"dec.min", "-9223372036854775808", INT64_MIN, false},
      {"dec.below_min", "-9223372036854775809", 0, true},
      {"dec.far_above", "99999999999999999999999", 0, true},
      {"foreign.percent", "%101", 0, true},
      {"foreign.ampersand", "&17", 0, true},
      {"foreign.tab", "\t12", 0, true},
      {"foreign.sign_tab", " -\t12", 0, true},
      {"bad.trailing_blank", "12 ", 0, true},
      {"bad.fraction", "1.5", 0, true},
      {"bad.two_minus", "--1", 0, true},
      {"bad.lone_plus", "+", 0, true},
      {"bad.blanks_only", "   ", 0, true},
      {"bad.too_long", std::string(300, '0'), 0, true},
      {"ok.255_chars", std::string(254, '0') + "7", 7, false},
      {"bad.256_chars", std::string(255, '0') + "7", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    INVALIDVALUE = !c.invalid;
    EXPECT_EQ(VALSTR(c.text), c.value);
    EXPECT_EQ(INVALIDVALUE, c.invalid);
  }
}

// STRVAL writes plain decimal and reads back through VALSTR at both limits.
TEST(TextHelpers, StrvalRoundTrip) {
  for (int64_t v : {int64_t{0}, int64_t{-1}, int64_t{42}, INT64_MAX, INT64_MIN}) {
    EXPECT_EQ(VALSTR(STRVAL(v)), v);
    EXPECT_FALSE(INVALIDVALUE);
  }
  EXPECT_EQ(STRVAL(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(STRVAL(-5), "-5");
}

// NEXTITEM consumes one item and its separator per call.
TEST(TextHelpers, NextItem) {
  std::string src = "a||b";
  EXPECT_EQ(RTUTILS::NEXTITEM(src, '|'), "a");
  EXPECT_EQ(RTUTILS::NEXTITEM(src, '|'), "");
  EXPECT_EQ(RTUTILS::NEXTITEM(src, '|'), "b");
  EXPECT_EQ(src, "");
  EXPECT_EQ(RTUTILS::NEXTITEM(src, '|'), "");
  src = "|x";
  EXPECT_EQ(RTUTILS::NEXTITEM(src, '|'), "");
  EXPECT_EQ(src, "x");
}

// File names split at "/", "\" and ":" alike; the extension is the last dot-part of the name.
TEST(TextHelpers, FileNameParts) {
  struct {
    const char* name;
    const char* ext;
    const char* base;
    const char* path;
  } const cases[] = {
      {"C:\\Data\\Report.2024.txt", ".txt", "Report.2024", "C:\\Data\\"},
      {"report", "", "report", ""},
      {"dir.d/file", "", "file", "dir.d/"},
      {"a.tar.gz", ".gz", "a.tar", ""},
      {"name.", ".", "name", ""},
      {".profile", ".profile", "", ""},
      {"C:file.txt", ".txt", "file", "C:"},
      {"/usr/lib/", "", "", "/usr/lib/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EXTRACTEXT(c.name), c.ext);
    EXPECT_EQ(EXTRACTNAME(c.name), c.base);
    EXPECT_EQ(EXTRACTPATH(c.name), c.path);
  }
  EXPECT_EQ(EXTRACTEXT("x." + std::string(300, 'e')).size(), 255u);
  EXPECT_EQ(EXTRACTNAME("d/" + std::string(2000, 'n')).size(), 1024u);
}

TEST(TextHelpers, SmallPredicates) {
  EXPECT_TRUE(ISURL("HTTPS://x"));
  EXPECT_TRUE(ISURL("http://"));
  EXPECT_FALSE(ISURL("ftp://x"));
  EXPECT_FALSE(ISURL(" http://x"));
  EXPECT_EQ(STRADJ(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(STRADJ("abc"), "abc");
  EXPECT_EQ(CRCSTRING(""), 0u);
  EXPECT_EQ(CRCSTRING("123456789"), 0xCBF43926u);
  EXPECT_EQ(CRCSTRING(std::string("\0\xFF", 2)), 0x6CDBFD72u);
}

// %NAME% is replaced only for a set, non-empty variable; an unreplaced closing "%" may open the
// next reference.
TEST(TextHelpers, ExpandStr) {
  ::setenv("ZRN_T_HOME", "/home/u", 1);
  ::setenv("ZRN_T_EMPTY", "", 1);
  ::unsetenv("ZRN_T_NOPE");
  EXPECT_EQ(EXPANDSTR("%ZRN_T_HOME%/x"), "/home/u/x");
  EXPECT_EQ(EXPANDSTR("%ZRN_T_NOPE%ZRN_T_HOME%"), "%ZRN_T_NOPE/home/u");
  EXPECT_EQ(EXPANDSTR("a%b"), "a%b");
  EXPECT_EQ(EXPANDSTR("%%"), "%%");
  EXPECT_EQ(EXPANDSTR("%ZRN_T_EMPTY%"), "%ZRN_T_EMPTY%");
  EXPECT_EQ(EXPANDSTR("%no such var%"), "%no such var%");
  EXPECT_EQ(GETENVIRONMENTVAR("ZRN_T_HOME"), "/home/u");
  EXPECT_EQ(GETENVIRONMENTVAR("ZRN_T_NOPE"), "");
  EXPECT_EQ(GETENVIRONMENTVAR(""), "");
}

// Regression: the print file's fixed name sat in the shared temporary folder, where another user
// could plant a link in its place. It now lives in a folder only this user can enter, and is
// created 0600 without following links.
TEST(TextHelpers, PrintFileIsPrivate) {
  char tmpl[] = "/tmp/zrn_prn_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  ::chmod(tmpl, 0777);  // like a shared temporary folder
  ::setenv("TMPDIR", tmpl, 1);
  // Another user got there first: the usual folder name is a link to a folder open to all.
  std::string planted = std::string(tmpl) + "/open";
  ASSERT_EQ(::mkdir(planted.c_str(), 0777), 0);
  std::string usual = std::string(tmpl) + "/zrnrun-" + std::to_string(::geteuid());
  ASSERT_EQ(::symlink(planted.c_str(), usual.c_str()), 0);
  TTextFile f;
  ASSIGNPRN(f);
  ASSERT_EQ(f.name.substr(0, std::string(tmpl).size()), tmpl);
  EXPECT_EQ(f.name.find("/open/"), std::string::npos);
  EXPECT_EQ(f.name.substr(f.name.size() - 13), "/zrnprint.txt");
  std::string folder = f.name.substr(0, f.name.size() - 12);
  struct stat st;
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());

  ASSERT_TRUE(open_print_file(f));
  ASSERT_EQ(::write(f.fd, "x", 1), 1);
  close_text_file(f);
  ASSERT_EQ(::lstat(f.name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A link in the file's place is refused rather than followed.
  std::string target = std::string(tmpl) + "/victim";
  ::unlink(f.name.c_str());
  ASSERT_EQ(::symlink(target.c_str(), f.name.c_str()), 0);
  EXPECT_FALSE(open_print_file(f));
  EXPECT_EQ(::access(target.c_str(), F_OK), -1);
  ::unlink(f.name.c_str());
  ::rmdir(folder.c_str());
  ::unlink(usual.c_str());
  ::rmdir(planted.c_str());
  ::rmdir(tmpl);
}

}  // namespace

namespace {

// EXISTS wants a file (wildcards allowed), SHORTNAME any entry of that name.
TEST(TextHelpers, ExistsAndShortName) {
  char tmpl[] = "/tmp/zrn_exists_XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  ASSERT_EQ(::mkdir((dir + "/Folder").c_str(), 0700), 0);
  int fd = ::open((dir + "/Report.txt").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ::close(fd);
  EXPECT_TRUE(RTUTILS::EXISTS(dir + "/Report.txt"));
  EXPECT_TRUE(RTUTILS::EXISTS(dir + "/*.TXT"));
  EXPECT_FALSE(RTUTILS::EXISTS(dir + "/Folder"));
  EXPECT_FALSE(RTUTILS::EXISTS(dir + "/*.doc"));
  EXPECT_FALSE(RTUTILS::EXISTS(""));
  EXPECT_EQ(SHORTNAME(dir + "/Folder"), dir + "/Folder");
  EXPECT_EQ(SHORTNAME(dir + "/Report.txt"), dir + "/Report.txt");
  EXPECT_EQ(SHORTNAME(dir + "/nothing"), "");
  std::system(("rm -rf " + dir).c_str());
}

}  // namespace
