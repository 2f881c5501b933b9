// The end-of-dictation correction and its live log without delivery (SONVEX_NODELIVER): the
// entry texts byte for byte, BACK and CASEFIX, the 200-entry trim, a log too large to read whole,
// a log path that is a link; and typing with no X server.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "tests/ext_speech/voice_calls.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/recording.h"
#include "ext-speech/voice_entry.h"
#include "ext-speech/voice_state.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

using zrn::test::read_file;
using zrn::test::TempDir;
using zrn::test::write_file;

std::string function(const std::string& name) { return zrn::voice::function({"VOICE", name}); }

const char* const kPresent =
    "present     : illisible (seuls les champs classiques de Windows se lisent)\r\n";

class LiveLog : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("DISPLAY");  // the front program is then always "programme 0"
    ::setenv("SONVEX_NODELIVER", "1", 1);
    ::setenv("SONVEX_LOG", (m_dir.path() + "/sonvex.log").c_str(), 1);
    voice_init(nullptr, nullptr, nullptr);
    ::unsetenv("SONVEX_NODELIVER");
    ::unsetenv("SONVEX_LOG");
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    RESETLIVESTATE(0);
    VS().USERKEYAT = VS().USERCLICKAT = 0;
    VS().USERKEY = 0;
    VS().RECCOUNT = 0;
    VS().PASSCOUNT = 0;
  }

  std::string log_path() const { return m_dir.path() + "/live.log"; }
  std::string path(const std::string& name) const { return m_dir.path() + "/" + name; }

  TempDir m_dir;
};

// One entry: "=== " + the time line, the entry's lines, an empty line.
struct Entry {
  std::string time_line;
  std::string body;
};

Entry only_entry(const std::string& log) {
  static const std::regex time_line(
      "=== \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\| son (\\d+) ms \\| (\\d+) passes "
      "partielles\r\n");
  std::smatch m;
  if (!std::regex_search(log, m, time_line) || m.position(0) != 0) return {"", log};
  return {m.str(0), m.suffix()};
}

// The correction and its entry, case by case: the live texts typed, the final text, the flag
// and note of RETYPE, and what the log, BACK and CASEFIX then say.
struct RetypeCase {
  const char* label;
  std::vector<std::string> live;  // successive TYPE ... LIVE texts
  std::string final_text;
  std::string flag;
  std::string note;
  std::string cancel_reason;
  std::string body;  // the entry without its time line
  std::string back, casefix;
};

TEST_F(LiveLog, RetypeEntriesByteForByte) {
  const std::string cursor = "curseur     : apres la frappe au fil programme 0 | a la fin programme 0\r\n";
  const std::vector<RetypeCase> cases = {
      {"retype.in_place", {"bonjour", "bonjour a tous"}, "bonjour \xC3\xA0 tous", "1", "",
       "",
       "tape au fil : bonjour a tous\r\nfinal       : bonjour \xC3\xA0 tous\r\n"
       "relachement : correction sur place : 1 endroit(s), 1 caractere(s) remplace(s), puis la "
       "suite\r\n" + cursor + kPresent + "\r\n",
       "1", "1"},
      {"retype.rest_only", {"abc"}, "abcdef", "1", "dictee 2", "",
       "tape au fil : abc\r\nfinal       : abcdef\r\n"
       "relachement : rien a corriger : la suite est tapee | dictee 2\r\n" + cursor + kPresent +
           "\r\n",
       "0", "0"},
      {"retype.nothing_live", {}, "salut\r\ntoi", "1", "", "",
       "tape au fil : \r\nfinal       : salut\\ntoi\r\n"
       "relachement : rien n'avait ete tape au fil de la voix : texte final tape comme sans "
       "l'option\r\ncurseur     : apres la frappe au fil  | a la fin programme 0\r\n" +
           std::string(kPresent) + "\r\n",
       "0", "0"},
      {"retype.no_flag_blocks", {"bonjour a tous"}, "bonjour \xC3\xA0 tous monde", "", " vu ",
       "",
       "tape au fil : bonjour a tous\r\nfinal       : bonjour \xC3\xA0 tous monde\r\n"
       "relachement : RETAPE BLOQUEE : rien efface, seule la suite est tapee | vu\r\n" + cursor +
           kPresent + "\r\n",
       "0", "0"},
      {"retype.empty_final_with_cancel", {"abc"}, "", "", "", "Echap",
       "tape au fil : abc\r\nfinal       : \r\n"
       "relachement : rien efface, rien tape | (Echap)\r\n" + cursor + kPresent + "\r\n",
       "0", "0"},
      {"retype.suspended", {"abc", "xbc d"}, "xbc d", "1", "", "",
       "tape au fil : abc\r\nfinal       : xbc d\r\n"
       "relachement : correction sur place : 1 endroit(s), 1 caractere(s) remplace(s), puis la "
       "suite\r\nfrappe suspendue : 1 fois (le debut du texte avait change : xbc d)\r\n" +
           cursor + kPresent + "\r\n",
       "1", "1"},
  };
  for (const RetypeCase& c : cases) {
    SCOPED_TRACE(c.label);
    SetUp();
    ::unlink(log_path().c_str());
    ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
    {
      std::lock_guard<std::recursive_mutex> lock(STATELOCK());
      VS().RECCOUNT = 48000;
      VS().PASSCOUNT = 4;
    }
    for (const std::string& text : c.live) ASSERT_EQ(command({"VOICE", "TYPE", text, " live "}), 0);
    {
      std::lock_guard<std::recursive_mutex> lock(STATELOCK());
      VS().CANCELREASON = c.cancel_reason;
    }
    ASSERT_EQ(command({"VOICE", "RETYPE", c.final_text, c.flag, c.note}), 0);
    const Entry e = only_entry(read_file(log_path()));
    EXPECT_NE(e.time_line.find(" | son 3000 ms | 4 passes partielles"), std::string::npos)
        << e.time_line;
    EXPECT_EQ(e.body, c.body);
    EXPECT_EQ(function("BACK"), c.back);
    EXPECT_EQ(function("CASEFIX"), c.casefix);
    EXPECT_EQ(function("TYPED"), "1");
    EXPECT_EQ(function("LIVETEXT"), "") << "RETYPE consumes the live text";
  }
  EXPECT_NE(read_file(path("sonvex.log")).find("[Sonvex] live end: 3 typed, 0 erased, 3 typed now\r\n"),
            std::string::npos);
}

// A click outside the extension's windows after the first live typing blocks erasing; the
// reason names no window.
TEST_F(LiveLog, UserClickBlocksTheCorrection) {
  ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
  ASSERT_EQ(command({"VOICE", "TYPE", "bonjour a tous", "LIVE"}), 0);
  EXPECT_EQ(function("LIVETEXT"), "bonjour a tous");
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().USERCLICKAT = TICKS();
  }
  ASSERT_EQ(command({"VOICE", "RETYPE", "bonjour \xC3\xA0 tous", "1", "fin"}), 0);
  const Entry e = only_entry(read_file(log_path()));
  static const std::regex blocked(
      "tape au fil : bonjour a tous\r\nfinal       : bonjour \xC3\xA0 tous\r\n"
      "relachement : RETAPE BLOQUEE : rien efface, seule la suite est tapee \\| clic de "
      "l'utilisateur pendant la dictee \\(fenetre , \\d+ ms avant la fin\\) fin\r\n"
      "curseur     : [^\r]*\r\npresent     : [^\r]*\r\n\r\n");
  EXPECT_TRUE(std::regex_match(e.body, blocked)) << e.body;
  EXPECT_EQ(function("BACK"), "0");
  EXPECT_NE(read_file(path("sonvex.log"))
                .find("[Sonvex] live end: 14 typed, 0 erased, 0 typed now (user input meanwhile)\r\n"),
            std::string::npos);
}

// A user key names its code; keys the desktop refused name the refusal instead.
TEST_F(LiveLog, UserKeyReasons) {
  struct Row {
    int32_t key;
    std::string reason_start;
  };
  for (const Row& row : {Row{65, "touche de l'utilisateur pendant la dictee (code 65, "},
                         Row{-1, "Windows n'avait pas pris toutes les touches tapees au fil de la voix"}}) {
    SetUp();
    ::unlink(log_path().c_str());
    ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
    ASSERT_EQ(command({"VOICE", "TYPE", "un deux", "LIVE"}), 0);
    {
      std::lock_guard<std::recursive_mutex> lock(STATELOCK());
      VS().USERKEYAT = TICKS();
      VS().USERKEY = row.key;
    }
    ASSERT_EQ(command({"VOICE", "RETYPE", "un trois", "1"}), 0);
    const std::string log = read_file(log_path());
    EXPECT_NE(log.find("RETAPE BLOQUEE : rien efface, seule la suite est tapee | " +
                       row.reason_start),
              std::string::npos)
        << log;
  }
}

// LIVENOTE writes an entry for a text that was never typed live; only while a log is set.
TEST_F(LiveLog, LiveNoteEntry) {
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "texte", "raison"}), 0);
  EXPECT_FALSE(zrn::test::read_file(log_path()).size() > 0);
  ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "texte\nsuite", "raison"}), 0);
  const Entry e = only_entry(read_file(log_path()));
  EXPECT_EQ(e.body,
            "tape au fil : \r\nfinal       : texte\\nsuite\r\n"
            "relachement : rien n'avait ete tape au fil de la voix | raison\r\n"
            "curseur     : apres la frappe au fil  | a la fin programme 0\r\n" +
                std::string(kPresent) + "\r\n");
}

// Names in the folder that begin with `prefix`, sorted.
std::vector<std::string> folder_names(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string numbered_entries(int from, int to) {
  std::string text;
  for (int k = from; k <= to; ++k) {
    text += "=== entry " + std::to_string(k) + "\r\nrelachement : x\r\n\r\n";
  }
  return text;
}

// The log keeps the newest 199 earlier entries and the new one.
TEST_F(LiveLog, KeepsTheNewest200Entries) {
  write_file(log_path(), numbered_entries(1, 250));
  ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "neuf", ""}), 0);
  const std::string log = read_file(log_path());
  const std::string kept = numbered_entries(52, 250);
  ASSERT_EQ(log.compare(0, kept.size(), kept), 0);
  EXPECT_NE(log.find("final       : neuf\r\n", kept.size()), std::string::npos);
  size_t entries = 0;
  for (size_t p = log.find("=== "); p != std::string::npos; p = log.find("\n=== ", p + 1)) ++entries;
  EXPECT_EQ(entries, 200u);

  // Fewer than 200 entries: everything stays, a leading text included.
  write_file(log_path(), "notes\r\n" + numbered_entries(1, 3));
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "neuf", ""}), 0);
  EXPECT_EQ(read_file(log_path()).rfind("notes\r\n" + numbered_entries(1, 3) + "=== ", 0), 0u);
}

// Regression: a log of 8,000,000 bytes or more used to be replaced by the new entry alone. Its
// last 8,000,000 bytes are read; whole entries among them stay.
TEST_F(LiveLog, OversizedLogKeepsItsRecentEntries) {
  const std::string recent = numbered_entries(1, 3);
  write_file(log_path(), "=== huge\r\n" + std::string(8200000, 'x') + "\r\n" + recent);
  ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "neuf", ""}), 0);
  const std::string log = read_file(log_path());
  EXPECT_EQ(log.rfind(recent + "=== ", 0), 0u) << log.substr(0, 80);
  EXPECT_LT(log.size(), 1000u);
}

// Regression: the log is replaced whole through a temporary file in its folder (none is left),
// keeps its permissions, and a path that is a link is never followed or replaced.
TEST_F(LiveLog, ReplacedWholeAndNeverThroughALink) {
  write_file(log_path(), numbered_entries(1, 2));
  ::chmod(log_path().c_str(), 0640);
  ASSERT_EQ(command({"VOICE", "LIVELOG", log_path()}), 0);
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "neuf", ""}), 0);
  struct stat st {};
  ASSERT_EQ(::stat(log_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(folder_names(m_dir.path(), "live"), (std::vector<std::string>{"live.log"}));

  const std::string target = path("target.txt");
  write_file(target, "not a log");
  const std::string link = path("link.log");
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(command({"VOICE", "LIVELOG", link}), 0);
  ASSERT_EQ(command({"VOICE", "LIVENOTE", "neuf", ""}), 0);
  EXPECT_EQ(read_file(target), "not a log");
  struct stat lst {};
  ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
}

// With no X server nothing is taken: TYPED turns false and the log counts the keys; KEY still
// checks its key names.
TEST(TypingWithoutDisplay, NothingTakenAndSaid) {
  TempDir dir;
  ::unsetenv("DISPLAY");
  ::unsetenv("SONVEX_NODELIVER");
  ::setenv("SONVEX_LOG", (dir.path() + "/sonvex.log").c_str(), 1);
  voice_init(nullptr, nullptr, nullptr);
  ::unsetenv("SONVEX_LOG");
  EXPECT_EQ(command({"VOICE", "TYPE", "ab\ncd"}), 0);
  EXPECT_EQ(function("TYPED"), "");
  EXPECT_NE(read_file(dir.path() + "/sonvex.log").find("[Sonvex] typing: 0 of 12 keys accepted, error "),
            std::string::npos);
  EXPECT_EQ(command({"VOICE", "TYPE", ""}), 0);
  EXPECT_EQ(function("TYPED"), "1");
  EXPECT_EQ(command({"VOICE", "KEY", " "}), 2);
  EXPECT_EQ(command({"VOICE", "KEY", "ctrl+nope", "3"}), -1);
  EXPECT_EQ(function("ERROR"), "Unknown key: nope");
}

}  // namespace
}  // namespace zrn::voice
