// The emulated registry: root names, typed values that survive the process, tagged kinds,
// multi-strings, key copy and move (refused into the key itself), and concurrent writers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/registry/registry.h"
#include "support/file_lock.h"
#include "support/settings/atomic_file.h"
#include "support/xml/xml_doc.h"
#include "tests/common/test_files.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    DEFAULTREGKEY = "Software\\Kardwel\\ZRN\\UserScripts\\MyTool";
    registry_run_start();
  }

  template <typename F>
  static void in_child(F&& body) {
    pid_t pid = fork();
    if (pid == 0) {
      body();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  zrn::test::TempDir m_tmp{"zrn_reg_"};
  std::string m_dir = m_tmp.path();
};

// Root names are found by position in the packed word list: prefixes and run-ons of a word
// count, Windows spellings do not; DEFAULT puts the script's key in front of key names.
TEST_F(RegistryTest, RootNames) {
  struct Case {
    const char* label;
    const char* name;
    uint32_t root;
  };
  const Case cases[] = {
      {"hcu.lower", "hcu", HKEY_CURRENT_USER}, {"root.prefix", "ROO", HKEY_CLASSES_ROOT},
      {"root.runon", "ROOTC", HKEY_CLASSES_ROOT}, {"cur.short", "C", HKEY_CURRENT_USER},
      {"h.is_hcr", "H", HKEY_CLASSES_ROOT},   {"local", "local", HKEY_LOCAL_MACHINE},
      {"stats", "STATS", 0x80000006u},        {"hu", "HU", HKEY_USERS},
      {"s.inside_users", "S", HKEY_INVALID},  {"hkcu.windows", "HKCU", HKEY_INVALID},
      {"full.windows", "HKEY_CURRENT_USER", HKEY_INVALID}, {"empty", "", HKEY_INVALID},
  };
  for (const Case& c : cases) EXPECT_EQ(REGKEYVAL(c.name), c.root) << c.label;
  EXPECT_EQ(FULLKEYNAME("Sub"), "Sub");
  EXPECT_EQ(REGKEYVAL("def"), HKEY_CURRENT_USER);
  EXPECT_EQ(FULLKEYNAME("Sub"), "Software\\Kardwel\\ZRN\\UserScripts\\MyTool\\Sub");
  EXPECT_EQ(FULLKEYNAME(""), "Software\\Kardwel\\ZRN\\UserScripts\\MyTool");
  EXPECT_TRUE(is_root_key_name(" \\/ / "));
  EXPECT_FALSE(is_root_key_name("\\a"));
}

// Every kind written by one process reads back in the next with its kind and its value.
TEST_F(RegistryTest, TypedValuesSurviveTheProcess) {
  in_child([] {
    TZRNRegistry reg(HKEY_CURRENT_USER);
    if (!reg.OpenKey("Software\\T", true)) _exit(1);
    reg.WriteString("s", " text with <&> \"q\"\r\n ");
    reg.WriteString("ctl", std::string("a\x01\0b", 4));
    reg.WriteInteger("i", -7);
    reg.write_value("b", TRegDataType::rdBinary, std::string("\x00\xFF\x10", 3));
    LINREGWRITEEXPAND(reg, "x", "%HOME%/caf\xC3\xA9");
    LINREGWRITEINT64(reg, "q", -5);
    LINREGWRITEINT64(reg, "qmin", INT64_MIN);
    LINREGWRITEMULTI(reg, "m", "a\r\n\r\nb\r\n");
  });
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKeyReadOnly("software/t"));
  EXPECT_EQ(LINREGKIND(reg, "s"), 6);
  EXPECT_EQ(reg.ReadString("s"), " text with <&> \"q\"\r\n ");
  EXPECT_EQ(reg.ReadString("ctl"), std::string("a\x01\0b", 4));
  EXPECT_EQ(LINREGKIND(reg, "i"), 8);
  EXPECT_EQ(reg.ReadInteger("i"), -7);
  EXPECT_EQ(LINREGKIND(reg, "b"), 9);
  EXPECT_EQ(reg.read_value("b")->data, std::string("\x00\xFF\x10", 3));
  EXPECT_EQ(LINREGKIND(reg, "x"), 7);
  EXPECT_EQ(LINREGREADTAGGED(reg, "x"), "%HOME%/caf\xC3\xA9");
  EXPECT_EQ(LINREGKIND(reg, "q"), 12);
  EXPECT_EQ(LINREGREADTAGGED(reg, "q"), "-5");
  EXPECT_EQ(LINREGREADTAGGED(reg, "qmin"), "-9223372036854775808");
  EXPECT_EQ(LINREGKIND(reg, "m"), 10);
  EXPECT_EQ(reg.read_value("m")->data, std::string("a\0\0\0b\0", 6));
  EXPECT_EQ(LINREGREADMULTI(reg, "m"), "a\r\nb");
  EXPECT_EQ(reg.GetValueNames().size(), 8u);
  std::string cmd = "xmllint --noout '" + registry_file_path() + "'";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}

// A multi-string from elsewhere whose first string is empty reads by its second unit.
TEST_F(RegistryTest, ForeignMultiStringKinds) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("K", true));
  reg.write_value("x", TRegDataType::rdMultiString, std::string("\0\0X\0a\0", 6));
  reg.write_value("z", TRegDataType::rdMultiString, std::string("\0\0z\0", 4));
  reg.write_value("e", TRegDataType::rdExpandString, "own");
  EXPECT_EQ(LINREGKIND(reg, "x"), 7);
  EXPECT_EQ(LINREGKIND(reg, "z"), 11);
  EXPECT_EQ(LINREGKIND(reg, "e"), 11);
}

// Copy and move: an existing target changes nothing; a move removes the source after the copy;
// regression: a target that is the source or lies inside it is refused (it never ended for a
// copy and lost everything for a move); a root source does nothing.
TEST_F(RegistryTest, CopyAndMoveKeys) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("A\\Sub", true));
  reg.WriteString("v", "1");
  reg.write_value("own", TRegDataType::rdExpandString, "skip");
  ASSERT_TRUE(reg.OpenKey("A", true));
  reg.WriteInteger("n", 3);
  ASSERT_TRUE(reg.OpenKey("Existing", true));
  reg.WriteString("keep", "k");

  EXPECT_EQ(LINREGMOVEKEY(reg, "A", "Existing", true), MoveResult::kNothing);
  EXPECT_TRUE(reg.KeyExists("A\\Sub"));
  EXPECT_EQ(LINREGMOVEKEY(reg, "A", "a\\sub\\deeper", false), MoveResult::kRefused);
  EXPECT_EQ(LINREGMOVEKEY(reg, "A", "/a/", true), MoveResult::kRefused);
  EXPECT_EQ(LINREGMOVEKEY(reg, "\\/", "Z", true), MoveResult::kNothing);
  EXPECT_TRUE(reg.KeyExists("A\\Sub"));
  EXPECT_FALSE(reg.KeyExists("Z"));

  EXPECT_EQ(LINREGMOVEKEY(reg, "A", "B\\C", false), MoveResult::kDone);
  EXPECT_TRUE(reg.KeyExists("A"));
  EXPECT_EQ(LINREGMOVEKEY(reg, "A", "D", true), MoveResult::kDone);
  EXPECT_FALSE(reg.KeyExists("A"));
  for (const char* key : {"B\\C", "D"}) {
    ASSERT_TRUE(reg.OpenKeyReadOnly(std::string(key) + "\\Sub")) << key;
    EXPECT_EQ(reg.ReadString("v"), "1");
    EXPECT_FALSE(reg.ValueExists("own"));
    ASSERT_TRUE(reg.OpenKeyReadOnly(key));
    EXPECT_EQ(reg.ReadInteger("n"), 3);
  }
  EXPECT_FALSE(reg.DeleteKey("\\"));
  EXPECT_TRUE(reg.DeleteKey("D"));
  EXPECT_FALSE(reg.KeyExists("D\\Sub"));
}

// Two processes writing at once lose none of each other's values.
TEST_F(RegistryTest, ConcurrentWritersKeepEveryValue) {
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    if (kids[k] == 0) {
      TZRNRegistry reg(HKEY_CURRENT_USER);
      if (!reg.OpenKey("C", true)) _exit(1);
      for (int i = 0; i < 40; ++i) reg.WriteInteger("p" + std::to_string(k) + "_" + std::to_string(i), i);
      _exit(0);
    }
  }
  for (pid_t pid : kids) {
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKeyReadOnly("C"));
  EXPECT_EQ(reg.GetValueNames().size(), 80u);
}

// A registry file that does not parse (cut short, or garbage) is never written over: reads
// answer as for a missing value, and the first change keeps the file aside and begins anew.
TEST_F(RegistryTest, DamagedFileIsKeptAside) {
  {
    TZRNRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey("K", true));
    reg.WriteString("a", "1");
    reg.WriteString("b", "2");
  }
  const std::string path = registry_file_path();
  const std::string whole = test::read_file(path);
  struct Case {
    const char* label;
    std::string bytes;
  };
  const Case cases[] = {{"cut", whole.substr(0, whole.size() / 2)}, {"garbage", "\x01\x02 not xml at all"}};
  for (const Case& c : cases) {
    for (const auto& e : fs::directory_iterator(m_dir + "/zrnrun")) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) fs::remove(e.path());
    }
    test::write_file(path, c.bytes);
    TZRNRegistry reg(HKEY_CURRENT_USER);
    EXPECT_FALSE(reg.OpenKeyReadOnly("K") && reg.ValueExists("a")) << c.label;
    ASSERT_TRUE(reg.OpenKey("New", true)) << c.label;
    EXPECT_TRUE(reg.WriteString("c", "3")) << c.label;
    std::string aside;
    for (const auto& e : fs::directory_iterator(m_dir + "/zrnrun")) {
      if (e.path().filename().string().find("registry.xml.damaged-") == 0) aside = e.path().string();
    }
    ASSERT_FALSE(aside.empty()) << c.label;
    EXPECT_EQ(test::read_file(aside), c.bytes) << c.label;
    EXPECT_EQ(reg.ReadString("c"), "3") << c.label;
  }
}

// The registry's own writer gives exactly the text the XML document writer gives for it.
TEST_F(RegistryTest, FileTextMatchesTheDocumentWriter) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("A & <B>\\\"deep\"\\empty", true));
  ASSERT_TRUE(reg.OpenKey("A & <B>", true));
  reg.WriteString("plain", "text");
  reg.WriteString(" edge", " blanks at both ends ");
  reg.WriteString("marks", "a\"b&c<d>e\tf\r\ng");
  reg.WriteString("empty", "");
  reg.WriteString("ctrl", std::string("x\x01y", 3));
  reg.WriteInteger("n", -7);
  reg.write_value("bin", TRegDataType::rdBinary, std::string("\0\xFF", 2));
  reg.write_value("nothing", TRegDataType::rdBinary, "");
  const std::string text = test::read_file(registry_file_path());
  TXMLDoc doc;
  doc.LOADFROMSTREAM(text);
  EXPECT_EQ(doc.save_bytes(false), text);
}

// Reads follow changes made by another process (the file's identity changes), while the
// unchanged file is not parsed again.
TEST_F(RegistryTest, CachedTreeFollowsOtherWriters) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("Shared", true));
  reg.WriteString("v", "mine");
  in_child([] {
    TZRNRegistry other(HKEY_CURRENT_USER);
    if (!other.OpenKey("Shared", true) || !other.WriteString("v", "theirs")) _exit(1);
  });
  EXPECT_EQ(reg.ReadString("v"), "theirs");
  reg.WriteString("w", "2");
  TZRNRegistry again(HKEY_CURRENT_USER);
  ASSERT_TRUE(again.OpenKeyReadOnly("Shared"));
  EXPECT_EQ(again.ReadString("v"), "theirs");
  EXPECT_EQ(again.ReadString("w"), "2");
}

// A lock held by a process that hangs ends the wait with RegistryLockError; nothing changes.
TEST_F(RegistryTest, LockWaitIsBounded) {
  TZRNRegistry reg(HKEY_CURRENT_USER);
  ASSERT_TRUE(reg.OpenKey("L", true));
  const int saved = FileLock::wait_ms();
  FileLock::set_wait_ms(100);
  FileLock holder;
  std::string reason;
  ASSERT_TRUE(holder.acquire(registry_file_path() + ".lock", reason));
  try {
    reg.WriteString("x", "1");
    ADD_FAILURE();
  } catch (const RegistryLockError& e) {
    EXPECT_NE(std::string(e.what()).find("registry.xml\": locked by another process"), std::string::npos) << e.what();
  }
  holder.release();
  FileLock::set_wait_ms(saved);
  EXPECT_FALSE(reg.ValueExists("x"));
  EXPECT_TRUE(reg.WriteString("x", "1"));
}

// The default-key helpers and saved window positions.
TEST_F(RegistryTest, DefaultKeyHelpers) {
  EXPECT_EQ(RTUTILS::GETSTRINGFROMREGISTRY("", "w", "def"), "def");
  RTUTILS::WRITESTRINGTOREGISTRY("Sub", "w", "val");
  EXPECT_EQ(RTUTILS::GETSTRINGFROMREGISTRY("Sub", "w", "def"), "val");
  TFormPos pos;
  EXPECT_FALSE(read_form_pos("Main", pos));
  write_form_pos("Main", {2, 10, -20, 300, 400});
  ASSERT_TRUE(read_form_pos("Main", pos));
  EXPECT_EQ(pos.WindowState, 2);
  EXPECT_EQ(pos.Left, -20);
  EXPECT_EQ(pos.Height, 400);
}

// Window positions: a maximized form keeps its earlier normal bounds and is restored maximized;
// a left beyond the screen and a width of 40 or less are not applied, the height is.
TEST_F(RegistryTest, FormPositions) {
  WRITEFORMPOSTOREGISTRY("F", {0, 10, 20, 300, 200}, true);
  WRITEFORMPOSTOREGISTRY("F", {2, 0, 0, 1920, 1080}, true);
  FormGeometry form{0, 1, 2, 3, 4};
  ASSERT_TRUE(GETFORMPOSFROMREGISTRY("F", form, true, 1024));
  EXPECT_EQ(form.state, 2);
  EXPECT_EQ(form.top, 10);
  EXPECT_EQ(form.left, 20);
  EXPECT_EQ(form.width, 300);
  WRITEFORMPOSTOREGISTRY("G", {0, 5, 5000, 40, 10}, true);
  FormGeometry g{0, 1, 2, 3, 4};
  ASSERT_TRUE(GETFORMPOSFROMREGISTRY("G", g, true, 1024));
  EXPECT_EQ(g.left, 2);
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.height, 10);
  FormGeometry none{0, 1, 2, 3, 4};
  EXPECT_FALSE(GETFORMPOSFROMREGISTRY("missing", none, true, 1024));
}

// GETVERSIONINFO tells Windows executables by their headers, everything else is "!!".
TEST_F(RegistryTest, VersionInfoKinds) {
  std::string pe(200, '\0');
  pe[0] = 'M';
  pe[1] = 'Z';
  pe[60] = static_cast<char>(128);
  pe[128] = 'P';
  pe[129] = 'E';
  std::string path = m_dir + "/p.exe";
  write_file_atomically(path, pe, path);
  std::string kind, versions[7];
  GETVERSIONINFO(path, kind, versions);
  EXPECT_EQ(kind, "PE");
  write_file_atomically(path, "\xCF\xFA\xED\xFE rest of a Mach-O file .........................................", path);
  GETVERSIONINFO(path, kind, versions);
  EXPECT_EQ(kind, "!!");
  GETVERSIONINFO(m_dir + "/none", kind, versions);
  EXPECT_EQ(kind, "!!");
}

}  // namespace
}  // namespace zrn
