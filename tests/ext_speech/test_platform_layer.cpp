// The extension's platform layer: file codes, the wake-up event, threads with masked
// floating-point exceptions, libraries, case mapping, character classes, decomposition,
// spell checking and the core count.
#include <gtest/gtest.h>
#include <fenv.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "ext-speech/os/os_files.h"
#include "ext-speech/os/os_system.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/os/os_threads.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool write_text(int fd, const std::string& text) {
  uint32_t n = 0;
  return OSFILEWRITE(fd, text.data(), static_cast<uint32_t>(text.size()), n) && n == text.size();
}

// The three ways callers open files: append (creating, 0600), replace, read an existing one.
TEST(PlatformFiles, AccessAndDispositionCodes) {
  zrn::test::TempDir dir;
  const std::string f = dir.path() + "/sub/a.txt";
  EXPECT_EQ(OSFILEOPEN(f, kAccessRead, kOpenExisting), -1);
  EXPECT_EQ(LASTERROR(), ENOENT);
  ASSERT_TRUE(MAKEDIRS(dir.path() + "/sub/deeper/still"));
  int fd = OSFILEOPEN(f, kAccessAppend, kOpenAlways);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(write_text(fd, "one"));
  OSFILECLOSE(fd);
  struct stat st {};
  ASSERT_EQ(::stat(f.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  fd = OSFILEOPEN(f, kAccessAppend, kOpenAlways);
  EXPECT_TRUE(write_text(fd, "two"));
  OSFILECLOSE(fd);
  EXPECT_EQ(slurp(f), "onetwo");
  fd = OSFILEOPEN(f, kAccessWrite, kCreateAlways);
  EXPECT_TRUE(write_text(fd, "x"));
  OSFILECLOSE(fd);
  EXPECT_EQ(slurp(f), "x");
  fd = OSFILEOPEN(f, kAccessRead, kOpenExisting);
  EXPECT_EQ(OSFILESIZE(fd), 1u);
  char buf[8];
  uint32_t got = 0;
  EXPECT_TRUE(OSFILEREAD(fd, buf, sizeof buf, got));
  EXPECT_EQ(got, 1u);
  OSFILECLOSE(fd);
  EXPECT_TRUE(OSFILECLOSE(kThreadHandle));  // pseudo handles are ignored
  EXPECT_FALSE(MAKEDIRS(f + "/under_a_file"));
}

// The wake-up event ends a wait at once when signalled; other handles just sleep.
TEST(PlatformThreads, WakeUpEventAndThreads) {
  EXPECT_EQ(EVENTCREATE(), kEventHandle);
  const int64_t start = TICKS();
  std::thread signaller([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EVENTSIGNAL();
  });
  EXPECT_EQ(EVENTWAIT(kEventHandle, 20000), 0u);
  signaller.join();
  EXPECT_LT(TICKS() - start, 10000);
  const int64_t sleep_start = TICKS();
  EVENTWAIT(0, 50);
  EXPECT_GE(TICKS() - sleep_start, 50);

  // A worker starts with every floating-point trap off, whatever its creator had.
  feenableexcept(FE_DIVBYZERO | FE_INVALID);
  static std::atomic<int> traps{-1};
  static std::atomic<bool> ran{false};
  uint32_t id1 = 0;
  uint32_t id2 = 0;
  EXPECT_EQ(THREADCREATE(
                [](void* arg) {
                  traps = fegetexcept();
                  ran = *static_cast<int*>(arg) == 7;
                },
                new int(7), id1),
            kThreadHandle);
  fedisableexcept(FE_ALL_EXCEPT);
  for (int i = 0; i < 500 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_TRUE(ran);
  EXPECT_EQ(traps.load(), 0);
  THREADCREATE([](void*) {}, nullptr, id2);
  EXPECT_GT(id1, 0u);
  EXPECT_EQ(id2, id1 + 1);
}

TEST(PlatformLibraries, LoadFailuresAndLastLibrary) {
  void* before = LASTLIB();
  errno = 0;
  EXPECT_EQ(LIBLOAD("/nonexistent/libwhisper.so"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  zrn::test::TempDir dir;
  std::ofstream(dir.path() + "/libnot.so") << "not a library";
  EXPECT_EQ(LIBLOAD(dir.path() + "/libnot.so"), nullptr);
  EXPECT_NE(errno, 0);
  EXPECT_EQ(LASTLIB(), before);
  EXPECT_EQ(LIBSYMBOL(nullptr, "malloc"), nullptr);
  void* libm = LIBLOAD("/lib/x86_64-linux-gnu/libm.so.6");
  ASSERT_NE(libm, nullptr);
  EXPECT_EQ(LASTLIB(), libm);
  EXPECT_NE(LIBSYMBOL(libm, "cos"), nullptr);
  EXPECT_EQ(LIBSYMBOL(libm, "no_such_symbol_here"), nullptr);
}

// Case mapping keeps units whose mapping is not one unit long; the caches answer the same.
TEST(PlatformText, CaseMappingAndClasses) {
  struct Row {
    char16_t unit;
    bool upper;
    char16_t expected;
  };
  const Row rows[] = {
      {u'a', true, u'A'},     {u'A', true, u'A'},     {u'Z', false, u'z'},  {u'1', true, u'1'},
      {0x00DF, true, 0x00DF}, {0x00C9, false, 0x00E9}, {0x00E9, true, 0x00C9},
      {0x0130, false, 0x0130}, {0x03A3, false, 0x03C3}, {0xD800, true, 0xD800},
      {0x0149, true, 0x0149},
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (const Row& r : rows) {
      EXPECT_EQ(CASEMAP(r.unit, r.upper), r.expected) << std::hex << int(r.unit);
    }
  }
  std::u16string s = u"\u00C9t\u00E9 ABC";
  LOWERCHARS(s.data(), s.size());
  EXPECT_EQ(s, u"\u00E9t\u00E9 abc");
  UPPERCHARS(s.data(), s.size());
  EXPECT_EQ(s, u"\u00C9T\u00C9 ABC");

  EXPECT_TRUE(ISLETTERCHAR(u'x'));
  EXPECT_FALSE(ISLETTERCHAR(u'5'));
  EXPECT_TRUE(ISLETTERCHAR(0x00E9));
  EXPECT_TRUE(ISLETTERCHAR(0x0301));  // combining marks belong to letters
  EXPECT_FALSE(ISLETTERCHAR(0x0663));
  EXPECT_TRUE(ISALNUMCHAR(0x0663));   // Arabic-Indic digit three
  EXPECT_TRUE(ISALNUMCHAR(u'7'));
  EXPECT_FALSE(ISALNUMCHAR(u'-'));
  EXPECT_FALSE(ISALNUMCHAR(0x2019));
  EXPECT_FALSE(ISLETTERCHAR(0xDC00));
}

// Decomposition: asked once for the length, then into a buffer, capped at its capacity.
TEST(PlatformText, CanonicalDecomposition) {
  const std::u16string word = u"\u00E9t\u00E9";
  const size_t n = DECOMPOSE(word.data(), word.size(), nullptr, 0);
  EXPECT_EQ(n, 5u);
  std::u16string out(n, u'\0');
  EXPECT_EQ(DECOMPOSE(word.data(), word.size(), out.data(), out.size()), 5u);
  EXPECT_EQ(out, u"e\u0301te\u0301");
  char16_t small[2];
  EXPECT_EQ(DECOMPOSE(word.data(), word.size(), small, 2), 2u);
  EXPECT_EQ(small[1], 0x0301);
  EXPECT_EQ(DECOMPOSE(word.data(), 0, nullptr, 0), 0u);
  EXPECT_EQ(UTF8OF(UTF16OF("d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80")),
            "d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80");
}

// Dictionaries: the name itself, else the first code_REGION in name order; no dictionary means
// every word is misspelled.
TEST(PlatformText, SpellChecking) {
  zrn::test::TempDir dir;
  auto dictionary = [&](const std::string& name, const std::string& words) {
    std::ofstream(dir.path() + "/" + name + ".aff") << "SET UTF-8\n";
    std::ofstream(dir.path() + "/" + name + ".dic") << words;
  };
  dictionary("fr_FR", "2\nmaison\n\xC3\xA9t\xC3\xA9\n");
  dictionary("fr_CA", "1\nchar\n");
  dictionary("en_GB", "1\ncolour\n");
  std::ofstream(dir.path() + "/de_DE.dic") << "1\nHaus\n";  // without its .aff: not a dictionary
  SETSPELLFOLDERS({dir.path()});
  EXPECT_EQ(SPELLLANGUAGE("fr"), "fr_CA");
  EXPECT_EQ(SPELLLANGUAGE("fr_FR"), "fr_FR");
  EXPECT_EQ(SPELLLANGUAGE("en"), "en_GB");
  EXPECT_EQ(SPELLLANGUAGE("de"), "");
  EXPECT_TRUE(SPELLCHECK("fr_FR", u"maison"));
  EXPECT_TRUE(SPELLCHECK("fr_FR", u"\u00E9t\u00E9"));
  EXPECT_FALSE(SPELLCHECK("fr_FR", u"maisonn"));
  EXPECT_FALSE(SPELLCHECK("de_DE", u"Haus"));
  EXPECT_FALSE(SPELLCHECK("", u"maison"));
  EXPECT_FALSE(SPELLCHECK("../fr_FR", u"maison"));

  // The system's dictionaries, when the Debian packages are there.
  SETSPELLFOLDERS({"/usr/share/hunspell"});
  if (SPELLLANGUAGE("fr").empty()) GTEST_SKIP() << "no French dictionary installed";
  EXPECT_TRUE(SPELLCHECK(SPELLLANGUAGE("fr"), u"\u00E9t\u00E9"));
  EXPECT_FALSE(SPELLCHECK(SPELLLANGUAGE("fr"), u"zzqxw"));
}

TEST(PlatformSystem, CoresAndTime) {
  const int32_t cores = PHYSICALCORES();
  EXPECT_GT(cores, 0);
  EXPECT_EQ(CPUTHREADS(), 2 * cores);
  EXPECT_LE(cores, static_cast<int32_t>(std::thread::hardware_concurrency()));
  const TLocalTime t = LOCALTIME();
  EXPECT_GE(t.year, 2024);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_FALSE(ISELEVATED());
  EXPECT_FALSE(PROGRAMFOLDER().empty());
}

}  // namespace
}  // namespace zrn::voice
