#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/run/rt_strings.h"
#include "engine/startup/container.h"
#include "engine/startup/ovl_res.h"
#include "support/exe_paths.h"
#include "support/gui/msgbox.h"
#include "tools/zrnpack/container_writer.h"

namespace zrn {
namespace {

class TempFolder {
 public:
  TempFolder() {
    std::string t = std::filesystem::temp_directory_path().string() + "/zrnstart-XXXXXX";
    path = ::mkdtemp(t.data());
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
  std::string path;
};

void write(const std::string& path, const std::string& data) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << data;
}

std::string le64(int64_t v) {
  std::string s;
  for (int i = 0; i < 8; ++i) s.push_back(static_cast<char>((static_cast<uint64_t>(v) >> (8 * i)) & 0xFF));
  return s;
}

// The bundle's script file is used only for an executable in a folder named exactly "MacOS"
// and only when that file exists.
TEST(ExePaths, BundleScriptPath) {
  TempFolder t;
  std::string exe = t.path + "/X.app/Contents/MacOS/run";
  std::string script = t.path + "/X.app/Contents/Resources/script.zrn7";
  EXPECT_EQ(MACBUNDLESCRIPTPATH(exe), script);
  EXPECT_EQ(MACOVERLAYPATH(exe), exe);  // no script file yet
  write(script, "x");
  EXPECT_EQ(MACOVERLAYPATH(exe), script);
  std::string lower = t.path + "/X.app/Contents/macos/run";
  EXPECT_EQ(MACBUNDLESCRIPTPATH(lower), "");
  EXPECT_EQ(MACOVERLAYPATH(lower), lower);
  EXPECT_EQ(MACBUNDLESCRIPTPATH("/MacOS/run"), "/Resources/script.zrn7");
  EXPECT_EQ(MACBUNDLESCRIPTPATH("run"), "");
  // A folder in place of the script file is no script file.
  std::string other = t.path + "/Y.app/Contents/MacOS/run";
  std::filesystem::create_directories(t.path + "/Y.app/Contents/Resources/script.zrn7");
  EXPECT_EQ(MACOVERLAYPATH(other), other);
}

TEST(ExePaths, SelfPathIsResolved) {
  std::string self = MACSELFPATH();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self[0], '/');
  EXPECT_EQ(std::filesystem::canonical(self).string(), self);
  EXPECT_EQ(std::filesystem::path(self).filename().string(), "engine_startup_test_startup");
}

// The trailer's script length must satisfy 0 < L < size - 16; the script bytes come back whole.
TEST(Container, ReadScript) {
  TempFolder t;
  struct Row {
    const char* label;
    std::string file;
    bool ok;
  } rows[] = {
      {"ok.one_byte_before", "E" + std::string("SCRIPT") + le64(6) + "ZRNX0001", true},
      {"bad.script_at_offset_0", std::string("SCRIPT") + le64(6) + "ZRNX0001", false},
      {"bad.length_zero", "EEEE" + le64(0) + "ZRNX0001", false},
      {"bad.length_negative", "EEEE" + le64(-1) + "ZRNX0001", false},
      {"bad.length_huge", "EEEE" + le64(INT64_MAX) + "ZRNX0001", false},
      {"bad.magic", "ESCRIPT" + le64(6) + "ZRNX0002", false},
      {"bad.only_trailer", le64(1) + "ZRNX0001", false},
      {"bad.empty", "", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    std::string path = t.path + "/" + r.label;
    write(path, r.file);
    std::string script;
    EXPECT_EQ(read_script_container(path, script), r.ok);
    if (r.ok) {
      EXPECT_EQ(script, "SCRIPT");
    }
  }
  std::string script;
  EXPECT_FALSE(read_script_container(t.path + "/missing", script));
  EXPECT_FALSE(read_script_container(t.path, script));  // a folder
}

std::string container_with(const std::vector<pack::ResourceEntry>& entries) {
  pack::ContainerOptions o;
  o.resources = entries;
  return "IMAGE" + pack::container_tail("SCRIPTBYTES", o);
}

// The index keeps the section's order; lookups ignore ASCII case and take the first match; a
// size-0 entry is an empty resource, not a missing one.
TEST(Resources, ScanAndLookup) {
  TempFolder t;
  std::string path = t.path + "/app";
  write(path, container_with({{"TEXT", "README", "hello"},
                              {"BITMAP", "logo", std::string("\0\1\2", 3)},
                              {"TEXT", "readme", "second"},
                              {"TEXT", "EMPTY", ""}}));
  std::string script;
  ASSERT_TRUE(read_script_container(path, script));
  EXPECT_EQ(script, "SCRIPTBYTES");
  std::vector<TOvlEntry> index = scan_resource_section(path);
  ASSERT_EQ(index.size(), 4u);
  EXPECT_EQ(index[1].type, "BITMAP");
  EXPECT_EQ(index[1].size, 3u);

  const TOvlEntry* readme = find_resource_entry(index, "text", "readme");
  ASSERT_NE(readme, nullptr);
  EXPECT_EQ(read_resource_entry(path, *readme), "hello");
  const TOvlEntry* empty = find_resource_entry(index, "TEXT", "empty");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(read_resource_entry(path, *empty), std::optional<std::string>(""));
  EXPECT_EQ(find_resource_entry(index, "ICON", "logo"), nullptr);
  EXPECT_EQ(read_resource_entry(path, *find_resource_entry(index, "bitmap", "LOGO")), std::string("\0\1\2", 3));
}

// A damaged section never makes the scan read past its region: a cut entry ends the scan
// keeping the complete ones before it; a bad length or magic gives an empty index.
TEST(Resources, DamagedSections) {
  TempFolder t;
  auto scan = [&](const std::string& name, const std::string& bytes) {
    std::string path = t.path + "/" + name;
    write(path, bytes);
    return scan_resource_section(path);
  };
  std::string good_entry = std::string("\4TEXT\1A") + std::string("\3\0\0\0", 4) + "abc";
  std::string cut_entry = std::string("\4TEXT\1B") + std::string("\xff\0\0\0", 4) + "ab";
  std::string cut_name = std::string("\4TEXT\x50" "B");  // name length beyond the region
  std::string script = "S";
  std::string trailer = le64(1) + "ZRNX0001";
  auto section = [&](const std::string& entries, int64_t r, const char* magic) {
    return "IMAGE" + entries + le64(r) + magic + script + trailer;
  };
  EXPECT_EQ(scan("ok", section(good_entry, static_cast<int64_t>(good_entry.size()), "ZRNR0001")).size(), 1u);
  std::vector<TOvlEntry> cut = scan("cut", section(good_entry + cut_entry,
                                                   static_cast<int64_t>(good_entry.size() + cut_entry.size()), "ZRNR0001"));
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].name, "A");
  std::vector<TOvlEntry> name = scan("name", section(good_entry + cut_name + "xxxxxx",
                                                     static_cast<int64_t>(good_entry.size() + cut_name.size() + 6), "ZRNR0001"));
  EXPECT_EQ(name.size(), 1u);
  EXPECT_TRUE(scan("magic", section(good_entry, static_cast<int64_t>(good_entry.size()), "ZRNR0002")).empty());
  EXPECT_TRUE(scan("r_zero", section(good_entry, 0, "ZRNR0001")).empty());
  EXPECT_TRUE(scan("r_huge", section(good_entry, 1 << 20, "ZRNR0001")).empty());
  EXPECT_TRUE(scan("r_negative", section(good_entry, -3, "ZRNR0001")).empty());
  EXPECT_TRUE(scan("no_section", "IMAGE" + script + trailer).empty());
  EXPECT_TRUE(scan("tiny", script + trailer).empty());
  // This test program is no container: the process's own lookup finds nothing.
  EXPECT_EQ(OVLRESOPEN("TEXT", "README"), std::nullopt);
}

// The quoted program path, then each argument as it is, or quoted when empty or holding a blank.
TEST(Container, CommandLine) {
  EXPECT_EQ(build_command_line({"/a b/prog", "x y", "", "say\"hi\""}), "\"/a b/prog\" \"x y\" \"\" say\"hi\"");
  EXPECT_EQ(build_command_line({"prog"}), "\"prog\"");
  EXPECT_EQ(build_command_line({"prog", "a", "b"}), "\"prog\" a b");
}

// Texts follow LANGID: 12 gives French, anything else English; "%s" takes the given text.
TEST(RunTimeTexts, LanguageAndSubstitution) {
  LANGID = 9;
  EXPECT_EQ(RTSTRING(1), "EXE is corrupt");
  EXPECT_EQ(RTSTRING(2), "Run time error %3d\rat line %3d");
  EXPECT_EQ(RTSTRING(10), "All files (*.*)|*.*");
  EXPECT_EQ(RTSTRING(0), "");
  EXPECT_EQ(RTSTRING(11), "");
  EXPECT_EQ(ERRTEXT(12, "START"), "Label \"START\" not found");
  EXPECT_EQ(ERRTEXT(46, "x"), "Too many open XML documents");
  EXPECT_EQ(ERRTEXT(0, "x"), "");
  EXPECT_EQ(ERRTEXT(47, "x"), "");
  LANGID = 12;
  EXPECT_EQ(RTSTRING(1), "Exécutable corrompu");
  EXPECT_EQ(RTSTRING(8), "(Etendue dépassée)");
  EXPECT_EQ(ERRTEXT(12, "START"), "Étiquette « START » introuvable");
  EXPECT_EQ(ERRTEXT(33, "EFOpenError"), "Exception non traitée « EFOpenError »");
  EXPECT_EQ(ERRTEXT(6, ""), "Signe « = » attendu");
  LANGID = 7;
  EXPECT_EQ(ERRTEXT(1, ""), "Invalid Command");
  EXPECT_EQ(RTSTRINGS(1), "Removable");
  EXPECT_EQ(RTSTRINGS(5), "RAM");
  EXPECT_EQ(RTSTRINGS(6), "String");
  EXPECT_EQ(RTSTRINGS(12), "LargeInt");
  EXPECT_EQ(RTSTRINGS(0), "");
  EXPECT_EQ(RTSTRINGS(13), "");
  LANGID = 9;
}

// The stderr line comes first; without a person to answer, the default button's id is returned.
TEST(MsgBox, EchoAndDefaultAnswer) {
  ::setenv("ZRNRUN_NONINTERACTIVE", "1", 1);
  testing::internal::CaptureStderr();
  int32_t id = MSGBOX("Note", "Hello", 0);
  MSGBOX("", "Hello", 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Note: Hello\nHello\n");
  EXPECT_EQ(id, mb::kIdOk);

  struct Row {
    const char* label;
    uint16_t flags;
    int32_t id;
  } rows[] = {
      {"ok", 0x00, 1},
      {"okcancel.second", 0x101, 2},
      {"abortretryignore.third", 0x202, 5},
      {"yesnocancel.first", 0x23, 6},
      {"yesno.second", 0x134, 7},
      {"retrycancel", 0x05, 4},
      {"canceltrycontinue.third", 0x206, 11},
      {"default.beyond_buttons", 0x304, 6},
      {"unknown.set", 0x0F, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    EXPECT_EQ(msgbox_default_id(r.flags), r.id);
  }
}

}  // namespace
}  // namespace zrn
