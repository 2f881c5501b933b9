// Path translation (case folding, backslashes, missing parts) and the file wrappers.
#include "support/os_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/os/syscalls.h"
#include "support/os_path_stream.h"
#include "tests/common/test_files.h"

namespace fs = std::filesystem;
using zrn::OSPATH;

namespace {

class OsPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_root + "/Data/Sub Dir");
    fs::create_directories(m_root + "/Été");
    touch("/Data/Report.TXT");
    touch("/Data/Sub Dir/Ünïcode.md");
    // Two names that differ just in case need a case-sensitive file system; they set up the rows
    // where several entries match one request.
    touch("/Data/ABC");
    touch("/Data/abc");
    touch("/Été/Ωmega");
    touch("/Été/ŁÓDŹ");
    touch("/Été/Жук");
    touch("/Été/İ");
  }
  // Writes straight to disk without OSPATH, so the spelling given here is the one the tests must
  // find. The parent folder has to exist already.
  void touch(const std::string& rel) { std::ofstream(m_root + rel) << "x"; }

  zrn::test::TempDir m_tmp{"zrn_path_"};
  // Must stay declared after m_tmp: members are initialised in declaration order, and this one
  // reads the path from it.
  std::string m_root = m_tmp.path();
};

}  // namespace

// Missing components are matched on disk ignoring case (accented Latin, Greek, Cyrillic too);
// "\" separates like "/"; what cannot be matched stays as written.
TEST_F(OsPathTest, ResolvesCaseAndSeparators) {
  std::string win_root = m_root;
  // Turns the separators of the root as well, so the row using it is a full path with no forward
  // slash at all.
  for (char& c : win_root) {
    if (c == '/') c = '\\';
  }
  const std::string r = m_root;
  struct Row {
    const char* label;
    std::string input;
    std::string expected;
  };
  // An exact name wins over a folded match; with none, "Abc" fits both ABC and abc, and ABC sorts
  // first bytewise. After a component that cannot be found, the rest stays as written, so
  // REPORT.TXT below "none" is not matched. Dots are kept, and runs of slashes shrink to one, even
  // at the end.
  const Row rows[] = {
      {"case.lower", r + "/data/report.txt", r + "/Data/Report.TXT"},
      {"case.backslashes", win_root + "\\DATA\\REPORT.txt", r + "/Data/Report.TXT"},
      {"case.blank_in_name", r + "/data/SUB DIR/ünïcode.MD", r + "/Data/Sub Dir/Ünïcode.md"},
      {"missing.last", r + "/data/new.txt", r + "/Data/new.txt"},
      {"missing.middle", r + "/data/none/REPORT.TXT", r + "/Data/none/REPORT.TXT"},
      {"choice.bytewise_smallest", r + "/data/Abc", r + "/Data/ABC"},
      {"choice.exact_kept", r + "/Data/abc", r + "/Data/abc"},
      {"fold.latin1", r + "/éTÉ/ωMEGA", r + "/Été/Ωmega"},
      {"fold.latin_ext", r + "/été/łódź", r + "/Été/ŁÓDŹ"},
      {"fold.cyrillic", r + "/ÉTÉ/жУК", r + "/Été/Жук"},
      {"fold.dotted_i_only_itself", r + "/Été/i", r + "/Été/i"},
      {"keep.wildcard", r + "/data/*.TXT", r + "/Data/*.TXT"},
      {"keep.dots", r + "/data/../DATA/./report.txt", r + "/Data/../Data/./Report.TXT"},
      {"trailing.slash", r + "//data//", r + "/Data/"},
      {"relative.drive", "C:\\Temp\\a.txt", "C:/Temp/a.txt"},
      {"relative.collapse", "a//b/", "a/b/"},
      {"empty", "", ""},
  };
  for (const Row& row : rows) EXPECT_EQ(OSPATH(row.input), row.expected) << row.label;
}

// Relative names are resolved against the current folder, and stay relative.
TEST_F(OsPathTest, RelativeToCurrentFolder) {
  const fs::path old = fs::current_path();
  // The current folder belongs to the whole process, so it is put back below. The check between
  // uses EXPECT, which does not return on failure and so cannot skip that step.
  fs::current_path(m_root);
  EXPECT_EQ(OSPATH("DATA\\report.txt"), "Data/Report.TXT");
  fs::current_path(old);
}

// A path that exists as written costs one existence test and no folder listing; a missing
// component costs one listing.
TEST_F(OsPathTest, CostOfExistingAndMissingParts) {
  // The hooks are stored as plain function pointers, so the lambdas cannot capture anything;
  // static variables are reachable without a capture.
  static int stats, listings;
  stats = listings = 0;
  zrn::os::SyscallOverride restore;
  // Taken before the entries are replaced. A hook that looked up its target through sys() at call
  // time would find itself and recurse without end.
  static auto real_stat = zrn::os::sys().stat;
  static auto real_opendir = zrn::os::sys().opendir;
  zrn::os::sys().stat = [](const char* p, struct stat* st) {
    ++stats;
    return real_stat(p, st);
  };
  zrn::os::sys().opendir = [](const char* p) {
    ++listings;
    return real_opendir(p);
  };
  EXPECT_EQ(OSPATH(m_root + "/Data/Report.TXT"), m_root + "/Data/Report.TXT");
  EXPECT_EQ(stats, 1);
  EXPECT_EQ(listings, 0);
  listings = 0;
  // Data exists as written, so just the last component needs a search and a single folder is
  // listed. The stat count is not reset because it is not checked again.
  EXPECT_EQ(OSPATH(m_root + "/Data/REPORT.TXT"), m_root + "/Data/Report.TXT");
  EXPECT_EQ(listings, 1);
}

// Folding covers the two-byte capitals of Latin-1, Latin Extended-A, Greek and Cyrillic only.
TEST(FoldCase, Table) {
  struct Row {
    const char* label;
    const char* input;
    const char* expected;
  };
  const Row rows[] = {
      {"ascii", "AbC-Z", "abc-z"},
      {"latin1.e_acute", "É", "é"},
      {"latin1.times_kept", "×", "×"},
      {"latin1.sharp_s_kept", "ß", "ß"},
      {"latin_ext.l_stroke", "Ł", "ł"},
      {"latin_ext.a_macron", "Ā", "ā"},
      {"latin_ext.z_caron", "Ž", "ž"},
      {"latin_ext.dotted_I_kept", "İ", "İ"},
      {"latin_ext.y_diaeresis_kept", "Ÿ", "Ÿ"},
      {"greek.omega", "Ω", "ω"},
      {"greek.gap_kept", "\xCE\xA2", "\xCE\xA2"},
      {"cyrillic.zhe", "Ж", "ж"},
      {"cyrillic.io", "Ё", "ё"},
      {"three_byte_kept", "Ａ", "Ａ"},
      {"lone_lead_at_end", "A\xC3", "a\xC3"},
  };
  for (const Row& row : rows) EXPECT_EQ(zrn::FOLDCASE(row.input), row.expected) << row.label;
}

// "*" matches any run, "?" one byte; many stars cost no exponential backtracking.
TEST(WildMatch, Table) {
  struct Row {
    const char* label;
    const char* pattern;
    const char* name;
    bool match;
  };
  const Row rows[] = {
      {"star.suffix", "*.txt", "a.txt", true},
      {"star.empty_run", "a*b", "ab", true},
      {"star.only", "*", "", true},
      {"star.backtrack", "*ab*cd", "xabyabzcd", true},
      {"star.no_match", "*ab*cd", "xabyabzc", false},
      {"question.one_byte", "??.txt", "ab.txt", true},
      {"question.two_byte_char", "??.txt", "é.txt", true},
      {"question.too_short", "???.txt", "é.txt", false},
      {"exact.longer_name", "abc", "abcd", false},
      {"exact.shorter_name", "abcd", "abc", false},
      {"stars.trailing", "a***", "a", true},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(zrn::WILDMATCH(row.pattern, row.name), row.match) << row.label;
  }
  std::string stars;
  for (int i = 0; i < 40; ++i) stars += "*a";
  // Failure is the costly case: with no b in the name, a matcher that retried each star separately
  // would go through a vast number of splits before giving up.
  EXPECT_FALSE(zrn::WILDMATCH(stars + "*b", std::string(400, 'a')));
  EXPECT_TRUE(zrn::WILDMATCH(stars + "*b", std::string(400, 'a') + "b"));
}

// The wrappers translate their names and report failure as the system call does.
TEST_F(OsPathTest, Wrappers) {
  namespace Z = zrn::ZRNFS;
  const std::string r = m_root;
  EXPECT_TRUE(Z::FILEEXISTS(r + "\\DATA\\report.txt"));
  // A folder does not count as a file, and the reverse holds for DIRECTORYEXISTS two lines down.
  EXPECT_FALSE(Z::FILEEXISTS(r + "/data"));
  EXPECT_TRUE(Z::DIRECTORYEXISTS(r + "/data/sub dir"));
  EXPECT_FALSE(Z::DIRECTORYEXISTS(r + "/data/report.txt"));

  // The folder is matched to the existing Data, and the new name is kept as written. The
  // descriptor belongs to the caller, who has to close it.
  int fd = Z::FILECREATE(r + "/DATA/out.bin");
  ASSERT_GE(fd, 0);
  EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  ASSERT_EQ(::write(fd, "hello", 5), 5);
  ::close(fd);
  fd = Z::FILEOPEN(r + "/data/OUT.BIN", Z::fmOpenRead | Z::fmShareDenyWrite);
  ASSERT_GE(fd, 0);
  char buf[8] = {};
  EXPECT_EQ(::read(fd, buf, sizeof buf), 5);
  EXPECT_EQ(::write(fd, "x", 1), -1);  // opened for reading only
  ::close(fd);
  EXPECT_LT(Z::FILEOPEN(r + "/data/missing", Z::fmOpenRead), 0);

  EXPECT_TRUE(Z::RENAMEFILE(r + "/data/out.bin", r + "/DATA/renamed.bin"));
  // Checked through std::filesystem with the exact spelling, which shows that the target's folder
  // was translated too and no separate DATA was made.
  EXPECT_TRUE(fs::exists(r + "/Data/renamed.bin"));
  // Zero means success here, and the time is in seconds since 1970, read back unchanged by
  // FILEAGE. FILEAGE gives -1 for a folder as well as for a missing file.
  EXPECT_EQ(Z::FILESETDATE(r + "/data/RENAMED.bin", 1000000000), 0);
  EXPECT_EQ(Z::FILEAGE(r + "/data/renamed.BIN"), 1000000000);
  EXPECT_EQ(Z::FILEAGE(r + "/data"), -1);
  EXPECT_EQ(Z::FILEAGE(r + "/data/missing"), -1);
  EXPECT_NE(Z::FILESETDATE(r + "/data/missing", 0), 0);
  EXPECT_TRUE(Z::DELETEFILE(r + "/data/Renamed.bin"));
  EXPECT_FALSE(Z::DELETEFILE(r + "/data/Renamed.bin"));

  // "data" is matched to the existing Data, the two missing levels are created as written, and the
  // closing separator is harmless. A folder that already exists also counts as success, but a
  // plain file in the middle of the path makes the call fail.
  EXPECT_TRUE(Z::FORCEDIRECTORIES(r + "\\data\\new\\deeper\\"));
  EXPECT_TRUE(fs::is_directory(r + "/Data/new/deeper"));
  EXPECT_TRUE(Z::FORCEDIRECTORIES(r + "/DATA"));
  EXPECT_FALSE(Z::FORCEDIRECTORIES(r + "/data/report.txt/below"));

  // Unlike OSPATH, which keeps dot components, this removes them: "./" goes, and "sub dir/.."
  // cancels out, leaving Data/Report.TXT in its spelling on disk.
  EXPECT_EQ(Z::EXPANDFILENAME(r + "/data/./sub dir/../REPORT.TXT"), r + "/Data/Report.TXT");
  EXPECT_NE(Z::CHDIR(r + "/data/missing"), 0);
}

// Attributes follow the Windows bits: folder, archive, hidden (leading dot), read-only.
TEST_F(OsPathTest, Attributes) {
  namespace Z = zrn::ZRNFS;
  touch("/Data/.hidden");
  ::chmod((m_root + "/Data/ABC").c_str(), 0444);
  // A folder reports its own bit without the archive bit; the plain files below carry the archive
  // bit and add hidden or read-only to it.
  EXPECT_EQ(Z::FILEGETATTR(m_root + "/data"), Z::faDirectory);
  EXPECT_EQ(Z::FILEGETATTR(m_root + "/data/report.txt"), Z::faArchive);
  EXPECT_EQ(Z::FILEGETATTR(m_root + "/data/.HIDDEN"), Z::faArchive | Z::faHidden);
  EXPECT_EQ(Z::FILEGETATTR(m_root + "/Data/ABC"), Z::faArchive | Z::faReadOnly);
  EXPECT_LT(Z::FILEGETATTR(m_root + "/data/missing"), 0);
}

// The file stream opens the translated name; failures carry the stream class names and name
// the translated path with the system's reason.
TEST_F(OsPathTest, FileStream) {
  namespace Z = zrn::ZRNFS;
  {
    Z::TFileStream out(m_root + "\\DATA\\stream.bin", Z::fmCreate);
    // Holds the translated name, while the errors of TZRNFileStream quote the name as it was
    // given.
    EXPECT_EQ(out.file_name(), m_root + "/Data/stream.bin");
    out.write_bytes("abc");
  }
  {
    Z::TFileStream in(m_root + "/data/STREAM.BIN", Z::fmOpenRead | Z::fmShareDenyWrite);
    EXPECT_EQ(in.read_rest(), "abc");
  }
  struct Row {
    const char* label;
    std::string name;
    uint16_t mode;
    const char* class_name;
    std::string message;
  };
  // Expected messages show how far translation got: "data" becomes Data in the first, while the
  // missing "nofolder" stays as written in the second.
  const Row rows[] = {
      {"open.missing", m_root + "/data/none.bin", Z::fmOpenRead, "EFOpenError",
       "Unable to open file \"" + m_root + "/Data/none.bin\": No such file or directory"},
      {"create.in_missing_folder", m_root + "/nofolder/x.bin", Z::fmCreate, "EFCreateError",
       "Unable to create file \"" + m_root + "/nofolder/x.bin\": No such file or directory"},
  };
  for (const Row& row : rows) {
    try {
      Z::TFileStream stream(row.name, row.mode);
      // ADD_FAILURE records the error and carries on, so one row that does not throw does not hide
      // the next.
      ADD_FAILURE() << row.label << ": no exception";
    } catch (const zrn::ZrnError& e) {
      EXPECT_EQ(e.class_name(), row.class_name) << row.label;
      EXPECT_EQ(std::string(e.what()), row.message) << row.label;
    }
  }
}
