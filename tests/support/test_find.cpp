// Wildcard searches: case-insensitive names, the attribute mask, and searches that keep their
// filter however many are open.
#include "support/find_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/os_path.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;
namespace Z = zrn::ZRNFS;

namespace {

class FindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_root + "/Dir/Folder.txt");
    for (const char* name : {"a.txt", "B.TXT", "ab.txt", "é.txt", "noext", ".hidden.txt",
                             "readonly.txt"}) {
      std::ofstream(m_root + "/Dir/" + name) << "12345";
    }
    ::chmod((m_root + "/Dir/readonly.txt").c_str(), 0444);
  }

  // Every name a search yields, sorted.
  std::vector<std::string> list(const std::string& pattern, int32_t mask) {
    std::vector<std::string> names;
    zrn::TSearchRec rec;
    for (int32_t r = Z::FINDFIRST(pattern, mask, rec); r == 0; r = Z::FINDNEXT(rec)) {
      names.push_back(rec.Name);
    }
    Z::FINDCLOSE(rec);
    std::sort(names.begin(), names.end());
    return names;
  }

  zrn::test::TempDir m_tmp{"zrn_find_"};
  std::string m_root = m_tmp.path();
};

using Names = std::vector<std::string>;

}  // namespace

// Names match the folded pattern; hidden and folder entries need their bits in the mask,
// read-only and archive entries always appear.
TEST_F(FindTest, PatternsAndMask) {
  const std::string d = m_root + "\\dir\\";
  const int32_t files = Z::faReadOnly | Z::faArchive;
  struct Row {
    const char* label;
    std::string pattern;
    int32_t mask;
    Names expected;
  };
  const Row rows[] = {
      {"case.upper_pattern", d + "*.TXT", files,
       {"B.TXT", "a.txt", "ab.txt", "readonly.txt", "é.txt"}},
      {"star_dot_star.no_dot_too", d + "*.*", files,
       {"B.TXT", "a.txt", "ab.txt", "noext", "readonly.txt", "é.txt"}},
      {"question.one_byte_not_e_acute", d + "?.txt", files, {"B.TXT", "a.txt"}},
      {"question.two_bytes_e_acute_too", d + "??.TXT", 0, {"ab.txt", "é.txt"}},
      {"mask.hidden", d + "*.txt", files | Z::faHidden,
       {".hidden.txt", "B.TXT", "a.txt", "ab.txt", "readonly.txt", "é.txt"}},
      {"mask.folders", d + "*.txt", Z::faDirectory,
       {"B.TXT", "Folder.txt", "a.txt", "ab.txt", "readonly.txt", "é.txt"}},
      {"mask.dots_with_folders", d + "*", Z::faAnyFile,
       {".", "..", ".hidden.txt", "B.TXT", "Folder.txt", "a.txt", "ab.txt", "noext",
        "readonly.txt", "é.txt"}},
      {"no_match", d + "*.doc", Z::faAnyFile, {}},
      {"folder_missing", m_root + "/nothere/*", Z::faAnyFile, {}},
      {"named.exact_case_resolved", d + "A.TXT", 0, {"a.txt"}},
      {"named.folder_needs_bit", m_root + "/DIR", 0, {}},
      {"named.folder", m_root + "/DIR", Z::faDirectory, {"Dir"}},
  };
  for (const Row& row : rows) EXPECT_EQ(list(row.pattern, row.mask), row.expected) << row.label;
}

// The record describes the entry: size, time, attributes.
TEST_F(FindTest, RecordFields) {
  ::chmod((m_root + "/Dir/a.txt").c_str(), 0644);
  fs::last_write_time(m_root + "/Dir/a.txt",
                      fs::file_time_type::clock::now());  // any time; compared below
  struct stat st {};
  ::stat((m_root + "/Dir/readonly.txt").c_str(), &st);
  zrn::TSearchRec rec;
  ASSERT_EQ(Z::FINDFIRST(m_root + "/dir/READONLY.*", Z::faAnyFile, rec), 0);
  EXPECT_EQ(rec.Name, "readonly.txt");
  EXPECT_EQ(rec.Size, 5);
  EXPECT_EQ(rec.Time, static_cast<int64_t>(st.st_mtime));
  EXPECT_EQ(rec.Attr, Z::faArchive | Z::faReadOnly);
  EXPECT_NE(Z::FINDNEXT(rec), 0);
  EXPECT_NE(Z::FINDNEXT(rec), 0);  // stays ended
  Z::FINDCLOSE(rec);
}

// Regression: with 64 searches open a further search used to lose its filter and list every
// file. Each search keeps its own pattern now, however many are open.
TEST_F(FindTest, ManyOpenSearchesKeepTheirFilter) {
  std::vector<zrn::TSearchRec> open(100);
  for (auto& rec : open) ASSERT_EQ(Z::FINDFIRST(m_root + "/Dir/*", Z::faAnyFile, rec), 0);
  EXPECT_EQ(list(m_root + "/dir/a*", 0), (Names{"a.txt", "ab.txt"}));
  for (auto& rec : open) Z::FINDCLOSE(rec);
}

// Patterns full of stars finish (the matcher does not backtrack exponentially).
TEST_F(FindTest, ManyStars) {
  std::string long_name(200, 'a');
  std::ofstream(m_root + "/Dir/" + long_name) << "";
  std::string stars;
  for (int i = 0; i < 30; ++i) stars += "*A";
  EXPECT_EQ(list(m_root + "/Dir/" + stars + "*B", 0), Names{});
  EXPECT_EQ(list(m_root + "/Dir/" + stars + "*", 0), Names{long_name});
}
