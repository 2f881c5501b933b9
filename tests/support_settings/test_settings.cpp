// Settings files: the INI engine (order and comments kept, injection refused) and the XML
// settings tree (sanitised names, values that read back unchanged, saved only when changed).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/settings/atomic_file.h"
#include "support/settings/ini_file.h"
#include "support/settings/settings.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/zrn_settings_XXXXXX";
    m_dir = mkdtemp(tmpl);
    settings_run_start();
  }
  void TearDown() override {
    XMLINI.reset();
    fs::remove_all(m_dir);
  }
  std::string file(const std::string& name) const { return m_dir + "/" + name; }
  static std::string contents(const std::string& path) { return read_whole_file(path).value_or("<missing>"); }
  static void put(const std::string& path, const std::string& text) { write_file_atomically(path, text, path); }

  std::string m_dir;
};

// Reads through the active INI file: missing files give the default, a NUL cuts the value,
// the length limit applies; names match ignoring case.
TEST_F(SettingsTest, IniReads) {
  ININAME = file("missing.ini");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("", "Width", "100", 2048), "100");
  EXPECT_FALSE(fs::exists(ININAME));
  ININAME = file("a.ini");
  static const char kText[] = "[Settings]\nnul=ab\0cd\nlong = abcdef \n[Other]\nx=1\n";
  put(ININAME, std::string(kText, sizeof kText - 1));
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("", "NUL", "", 2048), "ab");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("settings", "long", "", 3), "abc");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("OTHER", "X", "", 0), "1");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("Other", "y", "d", 0), "d");
  put(ININAME, "\xEF\xBB\xBF[First]\nk=v\n");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("First", "k", "", 0), "v") << "a UTF-8 mark before the first section";
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("First", "j", "w", false));
  EXPECT_EQ(contents(ININAME), "\xEF\xBB\xBF[First]\nk=v\nj=w\n");
}

// INI writes from several processes at once are made under one lock: none is lost.
TEST_F(SettingsTest, ConcurrentIniWritersLoseNothing) {
  ININAME = file("shared.ini");
  constexpr int kWriters = 8, kValues = 25;
  pid_t kids[kWriters];
  for (int k = 0; k < kWriters; ++k) {
    kids[k] = fork();
    if (kids[k] == 0) {
      for (int i = 0; i < kValues; ++i) {
        if (!RTUTILS::WRITESTRINGTOINIFILE("W" + std::to_string(k), "v" + std::to_string(i), "x", false)) _exit(1);
      }
      _exit(0);
    }
  }
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  IniFile ini(ININAME);
  std::size_t values = 0;
  for (const std::string& section : ini.section_names()) values += ini.section_values(section).size();
  EXPECT_EQ(values, static_cast<std::size_t>(kWriters * kValues));
}

// Writes go through at once and keep the file's comments, blank lines, order and line breaks.
TEST_F(SettingsTest, IniWritesKeepOrderAndComments) {
  ININAME = file("c.ini");
  put(ININAME, "; top comment\r\n[One]\r\n# note\r\nb=2\r\na=1\r\n\r\n[Two]\r\nz=9\r\n");
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("one", "A", "10", false));
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("One", "c", "3", false));
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("New", "k", "v", false));
  EXPECT_EQ(contents(ININAME),
            "; top comment\r\n[One]\r\n# note\r\nb=2\r\na=10\r\nc=3\r\n\r\n[Two]\r\nz=9\r\n\r\n[New]\r\nk=v\r\n");
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("One", "b", "", true));
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("two", "", "", true));
  EXPECT_EQ(contents(ININAME), "; top comment\r\n[One]\r\n# note\r\na=10\r\nc=3\r\n\r\n[New]\r\nk=v\r\n");
  IniFile ini(ININAME);
  EXPECT_EQ(ini.section_names(), (std::vector<std::string>{"One", "New"}));
  EXPECT_EQ(ini.section_values("one"), (std::vector<std::string>{"a=10", "c=3"}));
}

// Regression: line breaks in any part, "=" in a key or "]" in a section name injected keys or
// sections, and an entry that reads as a comment or a header was lost; such writes are refused
// and leave the file as it was.
TEST_F(SettingsTest, IniRefusesInjection) {
  ININAME = file("i.ini");
  put(ININAME, "[S]\nk=1\n");
  struct Case {
    const char* label;
    const char* section;
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"value.lf", "S", "k", "x\n[Admin]\npass=1"}, {"value.cr", "S", "k", "x\rq=1"},
      {"key.lf", "S", "a\nb", "1"},                  {"key.equals", "S", "a=b", "1"},
      {"section.lf", "S\nT", "k", "1"},              {"section.bracket", "S]x", "k", "1"},
      // found by fuzzing: entries the reader would take for a comment or a section header
      {"key.semicolon", "S", ";k", "1"},              {"key.hash", "T", " #k", "1"},
      {"entry.header", "S", "[k", "x]"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(RTUTILS::WRITESTRINGTOINIFILE(c.section, c.key, c.value, false)) << c.label;
  }
  EXPECT_EQ(contents(ININAME), "[S]\nk=1\n");
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("S", "k", "a=b;c", false));
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("S", "k", "", 0), "a=b;c");
}

// XML mode: names are sanitised and matched ignoring case; an unchanged value does not mark
// the tree; deleting what does not exist changes nothing; no length limit applies.
TEST_F(SettingsTest, XmlTreeReadsAndWrites) {
  ININAME = file("s.xml");
  XMLINI = std::make_unique<TXMLDoc>();
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("My Section", "A&B", "v", false));
  EXPECT_EQ(XMLINI->child(0)->name(), "My_Section");
  EXPECT_EQ(XMLINI->child(0)->child(0)->name(), "A_B");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("my section", "a&b", "d", 2048), "v");
  XMLINI->set_changed(false);
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("My Section", "A&B", "v", false));
  EXPECT_FALSE(XMLINI->changed());
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("Missing", "k", "", true));
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("Missing", "", "", true));
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("My Section", "nokey", "", true));
  EXPECT_FALSE(XMLINI->changed());
  std::string big(5000, 'x');
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("", "big", big, false));
  EXPECT_TRUE(XMLINI->changed());
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("Settings", "big", "", 2048), big);
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("My Section", "a&b", "", true));
  EXPECT_EQ(XMLINI->child(0)->child_count(), 0u);
}

// Regression: key names with characters not allowed in XML names, and values with edge blanks
// or line breaks, are written so that the file is well formed and everything reads back.
TEST_F(SettingsTest, XmlSettingsSurviveSaveAndReload) {
  ININAME = file("r.xml");
  XMLINI = std::make_unique<TXMLDoc>();
  const std::pair<const char*, const char*> entries[] = {
      {"1st", " padded "}, {"a:b", "two\r\nlines"}, {"x/y\"z'", "lone\nlf"}, {"caf\xC3\xA9 \xC3\x97", "\ttab"},
      {"-dash", "<&>"},
  };
  for (const auto& [k, v] : entries) EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("S", k, v, false));
  settings_run_end();
  EXPECT_EQ(XMLINI, nullptr);
  std::string cmd = "xmllint --noout '" + ININAME + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
  XMLINI = std::make_unique<TXMLDoc>();
  XMLINI->LOADFROMFILE(ININAME);
  for (const auto& [k, v] : entries) EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("S", k, "?", 2048), v) << k;
  EXPECT_EQ(settings_tag_name("1st"), "_1st");
  XMLINI->LOADFROMSTREAM("<S><1st>old</1st></S>");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMINIFILE("S", "1st", "?", 0), "old") << "a name written in the older form";
  EXPECT_TRUE(RTUTILS::WRITESTRINGTOINIFILE("S", "1st", "new", false));
  EXPECT_EQ(XMLINI->child(0)->child_count(), 1u);
  EXPECT_EQ(settings_tag_name("a:b"), "a_b");
  EXPECT_EQ(settings_tag_name(""), "_");
}

}  // namespace
}  // namespace zrn
