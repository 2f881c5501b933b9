// Platform answers: language ids, special folders, ZIP host fix-up, read-only flag, UUIDs, volumes.
#include "support/platform_info.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/os/syscalls.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;

namespace {

using zrn::test::read_file;
using zrn::test::TempDir;
using zrn::test::write_file;

// Sets or unsets environment variables for one test and restores them afterwards.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    if (m_saved.find(name) == m_saved.end()) {
      const char* old = std::getenv(name);
      m_saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvGuard() {
    for (auto& [name, value] : m_saved) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> m_saved;
};

}  // namespace

// The first non-empty of LANGUAGE, LC_ALL, LC_MESSAGES, LANG decides; its first two letters
// pick the id; "no" counts as "nb"; anything unknown is English (9).
TEST(PlatformInfo, LanguageId) {
  struct Row {
    const char* label;
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int32_t id;
  };
  const Row rows[] = {
      {"lang.norwegian", nullptr, nullptr, nullptr, "no_NO.UTF-8", 20},
      {"lang.c", nullptr, nullptr, nullptr, "C", 9},
      {"lang.unset", nullptr, nullptr, nullptr, nullptr, 9},
      {"lang.unknown", nullptr, nullptr, nullptr, "xx_XX", 9},
      {"lang.ukrainian_upper", nullptr, nullptr, nullptr, "UK_UA", 34},
      {"preferred.french_canada", "fr_CA", nullptr, nullptr, "de_DE.UTF-8", 12},
      {"preferred.chinese_script", "zh-Hant-TW:en", nullptr, nullptr, nullptr, 4},
      {"preferred.empty_first", ":pl", nullptr, nullptr, "de_DE", 21},
      {"order.lc_all_over_lang", nullptr, "ja_JP.UTF-8", "ko_KR", "de_DE", 17},
      {"order.messages_over_lang", nullptr, "", "ko_KR", "de_DE", 18},
  };
  for (const Row& row : rows) {
    EnvGuard env;
    env.set("LANGUAGE", row.language);
    env.set("LC_ALL", row.lc_all);
    env.set("LC_MESSAGES", row.lc_messages);
    env.set("LANG", row.lang);
    EXPECT_EQ(zrn::UNIXLANGID(), row.id) << row.label;
  }
}

// The preferred language is the first LANGUAGE entry in tag form, without codeset or modifier.
TEST(PlatformInfo, PreferredLanguageTag) {
  EnvGuard env;
  env.set("LANGUAGE", "pt_BR.UTF-8@euro:en");
  EXPECT_EQ(zrn::MACPREFERREDLANG(), "pt-BR");
  env.set("LANGUAGE", std::string(70, 'a').c_str());
  EXPECT_EQ(zrn::MACPREFERREDLANG(), "");  // does not fit the 63-byte buffer
  env.set("LANGUAGE", nullptr);
  EXPECT_EQ(zrn::MACPREFERREDLANG(), "");
}

// Special folders follow user-dirs.dirs and the XDG base variables; HOME unset gives nothing.
TEST(PlatformInfo, SpecialFolders) {
  TempDir home;
  fs::create_directories(home.path() + "/.config");
  write_file(home.path() + "/.config/user-dirs.dirs",
             "# written by a desktop\n"
             "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
             "XDG_DESKTOP_DIR=\"/srv/shared desk/\"\n"
             "XDG_VIDEOS_DIR=relative/ignored\n");
  EnvGuard env;
  env.set("HOME", (home.path() + "/").c_str());
  env.set("XDG_CONFIG_HOME", nullptr);
  env.set("XDG_DATA_HOME", nullptr);
  const std::string h = home.path();
  struct Row {
    const char* label;
    const char* name;
    std::string expected;
  };
  const Row rows[] = {
      {"user.music_from_file", "my music", h + "/Musik"},
      {"user.absolute_value", "Desktop", "/srv/shared desk"},
      {"user.bad_value_default", "MY VIDEO", h + "/Videos"},
      {"user.missing_key_default", "PERSONAL", h + "/Documents"},
      {"base.appdata", "APPDATA", h + "/.config"},
      {"base.local_appdata", "LOCAL APPDATA", h + "/.local/share"},
      {"base.startup", "STARTUP", h + "/.config/autostart"},
      {"base.fonts", "FONTS", h + "/.local/share/fonts"},
      {"base.programs", "PROGRAMS", h + "/.local/share/applications"},
      {"unknown.name", "RECYCLER", ""},
      {"unknown.partial", "MY", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(zrn::XDGDIR(row.name), row.expected) << row.label;

  env.set("XDG_DATA_HOME", "/data/home");
  env.set("XDG_CONFIG_HOME", "not/absolute");
  EXPECT_EQ(zrn::XDGDIR("FONTS"), "/data/home/fonts");
  EXPECT_EQ(zrn::XDGDIR("APPDATA"), h + "/.config");

  env.set("HOME", nullptr);
  for (const char* name : {"DESKTOP", "PROGRAMS", "APPDATA"}) {
    EXPECT_EQ(zrn::XDGDIR(name), "") << name;
  }
}

namespace {

// A minimal archive: one local header per entry (contents irrelevant here), a central directory
// with the given host bytes, an end record and a trailing comment.
std::string make_zip(const std::vector<uint8_t>& hosts, size_t comment_size) {
  auto le16 = [](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto le32 = [&](std::string& s, uint32_t v) {
    le16(s, v & 0xFFFF);
    le16(s, v >> 16);
  };
  std::string data = "PK\x03\x04 local data ";
  const uint32_t cd_offset = static_cast<uint32_t>(data.size());
  for (size_t i = 0; i < hosts.size(); ++i) {
    std::string rec = "PK\x01\x02";
    rec += static_cast<char>(20);
    rec += static_cast<char>(hosts[i]);
    rec += std::string(22, '\x13');  // filler that must not be touched (0x13 == 19)
    const std::string name = "f" + std::to_string(i);
    le16(rec, static_cast<uint32_t>(name.size()));
    le16(rec, 2);  // extra
    le16(rec, 1);  // comment
    rec += std::string(12, '\x13');
    rec += name + "\x13\x13" + "c";
    data += rec;
  }
  std::string end = "PK\x05\x06";
  le32(end, 0);
  le16(end, static_cast<uint32_t>(hosts.size()));
  le16(end, static_cast<uint32_t>(hosts.size()));
  le32(end, 0);
  le32(end, cd_offset);
  le16(end, static_cast<uint32_t>(comment_size));
  return data + end + std::string(comment_size, 'x');
}

}  // namespace

// Host byte 19 becomes 3 in every central record; nothing else changes; the end record is found
// behind a comment of the largest size; broken files are left alone.
TEST(PlatformInfo, ZipHostFixUp) {
  TempDir dir;
  for (size_t comment : {size_t{0}, size_t{65535}}) {
    const std::string path = dir.path() + "/a.zip";
    const std::string before = make_zip({19, 0, 19}, comment);
    write_file(path, before);
    zrn::MACZIPFIXMADEBY(path);
    const std::string after = read_file(path);
    ASSERT_EQ(after.size(), before.size());
    std::vector<size_t> changed;
    for (size_t i = 0; i < before.size(); ++i) {
      if (before[i] != after[i]) changed.push_back(i);
    }
    ASSERT_EQ(changed.size(), 2u) << "comment " << comment;
    EXPECT_EQ(after[changed[0]], 3);
    EXPECT_EQ(after[changed[1]], 3);
  }
  const std::string tiny = dir.path() + "/tiny.zip";
  write_file(tiny, "PK\x05\x06");
  zrn::MACZIPFIXMADEBY(tiny);
  EXPECT_EQ(read_file(tiny), std::string("PK\x05\x06"));
  zrn::MACZIPFIXMADEBY(dir.path() + "/missing.zip");  // silently ignored
}

// Read-only clears every write bit; clearing it gives back only the owner's bit.
TEST(PlatformInfo, SetReadOnly) {
  TempDir dir;
  const std::string path = dir.path() + "/file.txt";
  write_file(path, "x");
  ::chmod(path.c_str(), 0666);
  struct stat st {};
  ASSERT_TRUE(zrn::UNIXSETREADONLY(path, true));
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  ASSERT_TRUE(zrn::UNIXSETREADONLY(path, false));
  ::stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_FALSE(zrn::UNIXSETREADONLY(dir.path() + "/missing", true));
}

namespace {
std::string uuid_text(const zrn::TGUID& g) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x", g.D1, g.D2,
                g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return buf;
}
}  // namespace

// Every UUID is fresh and carries version 4 and the RFC variant, also when getrandom fails.
TEST(PlatformInfo, RandomUuids) {
  std::set<std::string> seen;
  auto check = [&](const char* label) {
    zrn::TGUID g;
    zrn::MACUUID4(g);
    const std::string text = uuid_text(g);
    EXPECT_EQ(text[14], '4') << label << " " << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << label << " " << text;
    EXPECT_TRUE(seen.insert(text).second) << label << " repeated " << text;
  };
  check("getrandom.first");
  check("getrandom.second");
  zrn::os::SyscallOverride restore;
  zrn::os::sys().getrandom = [](void*, size_t, unsigned) -> ssize_t {
    errno = ENOSYS;
    return -1;
  };
  check("fallback.first");
  check("fallback.second");
}

// Volume queries fail cleanly on a missing path and classify the file-system type names.
TEST(PlatformInfo, VolumeInfo) {
  int64_t free_kib = 7, total_kib = 7;
  std::string type = "x";
  int32_t code = 0;
  uint64_t serial = 7;
  EXPECT_FALSE(zrn::UNIXVOLINFO("/no/such/path/here", free_kib, total_kib, type, code, serial));
  EXPECT_EQ(free_kib, 0);
  EXPECT_EQ(total_kib, 0);
  EXPECT_EQ(type, "");
  EXPECT_EQ(code, 2);
  EXPECT_EQ(serial, 0u);

  ASSERT_TRUE(zrn::UNIXVOLINFO("/proc", free_kib, total_kib, type, code, serial));
  EXPECT_EQ(type, "proc");
  EXPECT_EQ(code, 2);
  if (fs::exists("/dev/shm") &&
      zrn::UNIXVOLINFO("/dev/shm", free_kib, total_kib, type, code, serial) && type == "tmpfs") {
    EXPECT_EQ(code, 5);
    EXPECT_GT(total_kib, 0);
  }

  struct Row {
    const char* name;
    int32_t code;
  };
  const Row rows[] = {{"nfs4", 3}, {"cifs", 3}, {"smb3", 3}, {"fuse.sshfs", 3}, {"smbfs", 3},
                      {"iso9660", 4}, {"udf", 4}, {"tmpfs", 5}, {"ramfs", 5}, {"devtmpfs", 5},
                      {"ext4", 2}, {"btrfs", 2}, {"fuse", 2}};
  for (const Row& row : rows) EXPECT_EQ(zrn::volume_type_code(row.name), row.code) << row.name;
}

// Version and memory come from /proc.
TEST(PlatformInfo, VersionAndMemory) {
  const std::string version = zrn::MACOSVERSION();
  EXPECT_NE(version, "");
  EXPECT_EQ(version.find('\n'), std::string::npos);
  EXPECT_GT(zrn::MACFREEMEMKB(), 0);
  zrn::os::SyscallOverride restore;
  zrn::os::sys().open = [](const char*, int, mode_t) -> int {
    errno = EACCES;
    return -1;
  };
  EXPECT_EQ(zrn::MACOSVERSION(), "0.0");
  EXPECT_EQ(zrn::MACFREEMEMKB(), 0);
}
