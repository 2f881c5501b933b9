// The extension signature check: file layout, where the signature file is looked for, the info
// text, the Mach-O image normalisation, and that the bytes checked are the descriptor's.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "crypto/encoding.h"
#include "crypto/plugin_verify.h"
#include "support/zrn_error.h"
#include "tools/zrnsign/plugin_signer.h"

namespace zrn {
namespace {

namespace fs = std::filesystem;

// Test-only key; the runtime's key is a build setting.
const TEdSeed kSeed = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                       17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

struct Keys {
  TEdPublic pub;
  TEdSecret secret;
  Keys() { ED25519KEYPAIRFROMSEED(kSeed, pub, secret); }
};

void put_le32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}
uint32_t get_le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uint8_t(b[at + i]);
  return v;
}

// A thin 64-bit Mach-O image: __LINKEDIT segment at 32, code signature command at 104,
// commands end at 120, signature data from 256 to the end.
constexpr size_t kLinkCmd = 32, kSigCmd = 104, kDataOff = 256;
std::string macho_image(const std::string& signature_data) {
  std::string b(kDataOff, '\0');
  for (size_t i = 120; i < kDataOff; ++i) b[i] = static_cast<char>(i * 7);
  put_le32(b, 0, 0xFEEDFACF);
  put_le32(b, 16, 2);
  put_le32(b, kLinkCmd, 0x19);
  put_le32(b, kLinkCmd + 4, 72);
  memcpy(&b[kLinkCmd + 8], "__LINKEDIT", 10);
  put_le32(b, kLinkCmd + 32, 0x4000 + uint32_t(signature_data.size()));
  put_le32(b, kLinkCmd + 48, 0x100 + uint32_t(signature_data.size()));
  put_le32(b, kSigCmd, 0x1D);
  put_le32(b, kSigCmd + 4, 16);
  put_le32(b, kSigCmd + 8, kDataOff);
  put_le32(b, kSigCmd + 12, uint32_t(signature_data.size()));
  return b + signature_data;
}

class PluginVerify : public ::testing::Test {
 protected:
  void SetUp() override {
    m_dir = fs::temp_directory_path() /
            ("zrn_plugin_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "MacOS");
    fs::create_directories(m_dir / "Resources");
    m_lib = (m_dir / "MacOS" / "ext.so").string();
  }
  void TearDown() override { fs::remove_all(m_dir); }

  static void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string signature(const std::string& image, const TPluginInfo& info) const {
    return make_plugin_signature(image, info, m_keys.secret);
  }
  // A signature file over a hand-made info text (the signer refuses odd texts).
  std::string raw_signature(const std::string& image, const std::string& text) const {
    const std::string hashed = NORMALIZEMACHO(image);
    const TSHA512Digest d = SHA512(reinterpret_cast<const uint8_t*>(hashed.data()), hashed.size());
    const TEdSig sig = ED25519SIGNDETACHED(PLUGINMESSAGE(text, d), m_keys.secret);
    std::string f(PLGTAG);
    f.push_back(static_cast<char>(text.size() & 255));
    f.push_back(static_cast<char>(text.size() >> 8));
    return f + text + std::string(reinterpret_cast<const char*>(sig.data()), 64);
  }
  bool verify(TPluginInfo& info) const { return VERIFYPLUGIN(m_lib, m_keys.pub, info); }

  Keys m_keys;
  fs::path m_dir;
  std::string m_lib;
  const TPluginInfo m_info{"ext", "Extension", "speech", "more=text"};
};

TEST_F(PluginVerify, GoodSignatureFillsInfo) {
  write(m_lib, "library bytes");
  write(m_lib + ".sig", signature("library bytes", m_info));
  TPluginInfo info;
  EXPECT_TRUE(verify(info));
  EXPECT_EQ(info.id, "ext");
  EXPECT_EQ(info.name, "Extension");
  EXPECT_EQ(info.kind, "speech");
  EXPECT_EQ(info.ent, "more=text");
}

// Every format fault answers false and leaves the record empty.
TEST_F(PluginVerify, MalformedFilesAreRefused) {
  const std::string image = "library bytes";
  const std::string good = signature(image, m_info);
  std::string longer_field = good, shorter_field = good, bad_tag = good, bad_sig = good,
              bad_text = good;
  longer_field[7] = static_cast<char>(uint8_t(good[7]) + 1);
  shorter_field[7] = static_cast<char>(uint8_t(good[7]) - 1);
  bad_tag[6] = '2';
  bad_sig[good.size() - 1] ^= 1;
  bad_text[10] ^= 1;
  TEdPublic other = m_keys.pub;
  other[0] ^= 1;
  const struct {
    const char* label;
    std::string file;
  } rows[] = {
      {"format.72_bytes", std::string(PLGTAG) + std::string(65, '\0')},
      {"format.length_plus_one", longer_field},
      {"format.length_minus_one", shorter_field},
      {"format.extra_byte", good + "x"},
      {"format.missing_byte", good.substr(0, good.size() - 1)},
      {"format.wrong_tag", bad_tag},
      {"format.signature_changed", bad_sig},
      {"format.info_changed", bad_text},
      {"format.empty", ""},
  };
  write(m_lib, image);
  for (const auto& r : rows) {
    write(m_lib + ".sig", r.file);
    TPluginInfo info{"x", "x", "x", "x"};
    EXPECT_FALSE(verify(info)) << r.label;
    EXPECT_EQ(info.id + info.name + info.kind + info.ent, "") << r.label;
  }
  write(m_lib + ".sig", good);
  TPluginInfo info;
  EXPECT_FALSE(VERIFYPLUGIN(m_lib, other, info)) << "format.other_key";
  write(m_lib, image + ".");
  EXPECT_FALSE(verify(info)) << "format.library_changed";
}

// A verified text without a usable id answers false but still reports the other fields.
TEST_F(PluginVerify, EmptyIdIsRefused) {
  write(m_lib, "img");
  for (const char* text : {"name=N\nkind=K\nent=E\n", "id=\nname=N\nkind=K\nent=E\n"}) {
    write(m_lib + ".sig", raw_signature("img", text));
    TPluginInfo info;
    EXPECT_FALSE(verify(info)) << text;
    EXPECT_EQ(info.name, "N") << text;
    EXPECT_EQ(info.ent, "E") << text;
  }
}

// Info lines: CR, LF or CR LF ends; exact lower-case keys; the first "=" splits; later wins.
TEST(PluginInfo, Parse) {
  const struct {
    const char* label;
    const char* text;
    TPluginInfo expected;
  } rows[] = {
      {"info.crlf", "id=a\r\nname=b\r\nkind=c\r\nent=d\r\n", {"a", "b", "c", "d"}},
      {"info.cr_only", "kind=c\rid=a", {"a", "", "c", ""}},
      {"info.upper_key", "ID=x\nid=y", {"y", "", "", ""}},
      {"info.value_with_eq", "id=a=b", {"a=b", "", "", ""}},
      {"info.later_wins", "id=1\nid=2\n", {"2", "", "", ""}},
      {"info.no_eq_skipped", "junk\n\nid=z\nother=q", {"z", "", "", ""}},
  };
  for (const auto& r : rows) {
    TPluginInfo info;
    PARSEPLUGININFO(r.text, info);
    EXPECT_EQ(info.id, r.expected.id) << r.label;
    EXPECT_EQ(info.name, r.expected.name) << r.label;
    EXPECT_EQ(info.kind, r.expected.kind) << r.label;
    EXPECT_EQ(info.ent, r.expected.ent) << r.label;
  }
}

// The signature file is taken from beside the library first; only when none exists there is
// the ../Resources place used, and a malformed first file is never passed over.
TEST_F(PluginVerify, SignatureFilePlaces) {
  const std::string image = "img";
  const std::string resources = (m_dir / "MacOS" / ".." / "Resources" / "ext.so.sig").string();
  write(m_lib, image);
  write(resources, signature(image, m_info));
  TPluginInfo info;
  EXPECT_TRUE(verify(info)) << "place.resources_only";
  write(m_lib + ".sig", "garbage");
  EXPECT_FALSE(verify(info)) << "place.malformed_first_wins";
  fs::remove(m_lib + ".sig");
  fs::remove(resources);
  EXPECT_FALSE(verify(info)) << "place.none";
}

// A missing library answers false without touching the signature file (an unreadable one
// would raise); an existing but unreadable signature file raises.
TEST_F(PluginVerify, MissingAndUnreadableFiles) {
  fs::create_directories(m_lib + ".sig");  // opens, but cannot be read
  TPluginInfo info;
  EXPECT_FALSE(verify(info));
  write(m_lib, "img");
  try {
    verify(info);
    ADD_FAILURE() << "no exception";
  } catch (const ZrnError& e) {
    EXPECT_EQ(e.class_name(), "EReadError");
  }
  // A pipe in the signature file's place is refused instead of waiting for a writer.
  fs::remove(m_lib + ".sig");
  ASSERT_EQ(mkfifo((m_lib + ".sig").c_str(), 0600), 0);
  EXPECT_THROW(verify(info), ZrnError);
  std::string bytes = "old";
  EXPECT_FALSE(READFILEBYTES((m_dir / "nothing").string(), bytes));
  EXPECT_EQ(bytes, "");
}

// A new code signature (new data, new data size, new __LINKEDIT sizes) at the same data offset
// keeps the library valid; any other byte before the offset does not.
TEST_F(PluginVerify, CodeSignatureIsNotHashed) {
  const std::string original = macho_image(std::string(100, 'S'));
  write(m_lib, original);
  write(m_lib + ".sig", signature(original, m_info));
  TPluginInfo info;
  ASSERT_TRUE(verify(info));
  write(m_lib, macho_image(std::string(180, 'T')));
  EXPECT_TRUE(verify(info)) << "resigned";
  for (size_t at : {size_t(0x10 + 4), kLinkCmd + 8, kLinkCmd + 40, kSigCmd + 4, size_t(200)}) {
    std::string changed = original;
    changed[at] ^= 1;
    write(m_lib, changed);
    EXPECT_FALSE(verify(info)) << "changed.byte" << at;
  }
}

// Images that are not a well-formed thin 64-bit Mach-O file with a code signature are
// hashed whole; a good one is cut at the data offset with the size fields zeroed.
TEST(NormalizeMacho, Cases) {
  const std::string good = macho_image(std::string(50, 'S'));
  const std::string n = NORMALIZEMACHO(good);
  ASSERT_EQ(n.size(), kDataOff);
  EXPECT_EQ(get_le32(n, kSigCmd + 8) | get_le32(n, kSigCmd + 12), 0u);
  EXPECT_EQ(get_le32(n, kLinkCmd + 32) | get_le32(n, kLinkCmd + 48), 0u);
  EXPECT_EQ(n.substr(120), good.substr(120, kDataOff - 120));

  auto with = [&](size_t at, uint32_t v) {
    std::string b = good;
    put_le32(b, at, v);
    return b;
  };
  const struct {
    const char* label;
    std::string image;
  } unchanged[] = {
      {"macho.short", good.substr(0, 63)},
      {"macho.fat_magic", with(0, 0xBEBAFECA)},
      {"macho.no_commands", with(16, 0)},
      {"macho.negative_ncmds", with(16, 0x80000000u)},
      {"macho.no_signature_cmd", with(kSigCmd, 0x2)},
      {"macho.cmdsize_below_8", with(kLinkCmd + 4, 7)},
      {"macho.cmdsize_past_end", with(kSigCmd + 4, 0x10000)},
      {"macho.too_many_cmds", with(16, 3)},
      {"macho.dataoff_inside_cmds", with(kSigCmd + 8, 119)},
      {"macho.dataoff_past_end", with(kSigCmd + 8, uint32_t(good.size() + 1))},
      {"macho.elf", std::string("\x7f" "ELF") + std::string(100, '\1')},
  };
  for (const auto& r : unchanged) EXPECT_EQ(NORMALIZEMACHO(r.image), r.image) << r.label;
  // Without __LINKEDIT only the code-signature fields are cleared.
  const std::string no_link = with(kLinkCmd + 8, 0x5f5f5445);  // "ET__"
  const std::string m = NORMALIZEMACHO(no_link);
  ASSERT_EQ(m.size(), kDataOff);
  EXPECT_EQ(get_le32(m, kLinkCmd + 32), get_le32(no_link, kLinkCmd + 32));
}

// The check reads the image from the descriptor the loader will map, not from the path again:
// a file swapped in under the same name after opening is not what gets checked.
TEST_F(PluginVerify, DescriptorIsWhatIsChecked) {
  write(m_lib, "signed image");
  write(m_lib + ".sig", signature("signed image", m_info));
  const int fd = ::open(m_lib.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  write(m_lib + ".new", "other image");
  fs::rename(m_lib + ".new", m_lib);
  TPluginInfo info;
  EXPECT_TRUE(verify_plugin_fd(fd, m_lib, m_keys.pub, info));
  EXPECT_FALSE(verify(info));
  ::close(fd);
}

}  // namespace
}  // namespace zrn
