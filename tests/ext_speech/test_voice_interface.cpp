// The extension's entry points in-process, before any model is loaded: Init, the argument
// block reader, the status code of every sub-command and function, error texts, STREAM's
// limits, the per-call failure rule and the log file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/ext_speech/voice_calls.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_entry.h"
#include "ext-speech/voice_state.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

std::mutex g_events_mutex;
std::vector<std::string> g_events;

void record_event(const char* text) {
  std::lock_guard<std::mutex> lock(g_events_mutex);
  g_events.push_back(text);
}

std::vector<std::string> take_events() {
  std::lock_guard<std::mutex> lock(g_events_mutex);
  return std::exchange(g_events, {});
}

class VoiceInterface : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ::unsetenv("SONVEX_TESTWAV");
    ::unsetenv("SONVEX_LOG");
    // Typing stays inside the test, whatever display the machine has.
    ::setenv("SONVEX_NODELIVER", "1", 1);
    // No desktop: ACCESS is empty, and the keyboard watcher reaches no real display.
    ::unsetenv("DISPLAY");
    // An empty ALSA configuration: no capture device, whatever the machine has.
    ::setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
    int32_t mp = -1;
    int32_t bs = -1;
    EXPECT_STREQ(voice_init(record_event, &mp, &bs), "VOICE|");
    EXPECT_EQ(mp, 8);
    EXPECT_EQ(bs, 0);
  }
  void SetUp() override { take_events(); }
};

// Init answers the one name; the first item must be VOICE in any case, untrimmed.
TEST_F(VoiceInterface, BlockNameAndStatusOfTheEntryPoints) {
  EXPECT_EQ(command({"voice", "LANGUAGE", "fr"}), 0);
  EXPECT_EQ(command({" VOICE", "LANGUAGE", "fr"}), 1);
  int32_t status = 0;
  EXPECT_EQ(function({" VOICE", "STATUS"}, &status), "");
  EXPECT_EQ(status, 7);
  EXPECT_EQ(function({"Voice", " status "}, &status), "NOMODEL");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(command({"VOICE", ""}), 14);
  EXPECT_EQ(voice_status(), 14);
  EXPECT_EQ(command({"VOICE", "NOSUCH"}), 14);
  EXPECT_EQ(function({"VOICE", "NOSUCH"}, &status), "");
  EXPECT_EQ(status, 13);
  EXPECT_EQ(function({"VOICE", "KEYDOWN", "NOSUCHKEY"}, &status), "");
  EXPECT_EQ(status, 13);
}

// Every sub-command before LOAD: {label, items, status, error text}.
TEST_F(VoiceInterface, SubCommandsBeforeLoad) {
  struct Row {
    const char* label;
    std::vector<std::string> items;
    int32_t status;
    const char* error;
  };
  const Row rows[] = {
      {"load.no_path", {"VOICE", "LOAD", "  "}, 2, ""},
      {"language", {"VOICE", "LANGUAGE", " FR "}, 0, ""},
      {"prompt", {"VOICE", "PROMPT", " a, b "}, 0, ""},
      {"cprompt", {"VOICE", "CPROMPT", "c"}, 0, ""},
      {"lexicon", {"VOICE", "LEXICON", "word"}, 0, ""},
      {"trigger.bad_kind", {"VOICE", "TRIGGER", "OTHER", "F5"}, 2, ""},
      {"trigger.unknown_key", {"VOICE", "TRIGGER", "talk", "NOKEY"}, -1, "Unknown key: NOKEY"},
      {"keep", {"VOICE", "KEEP", "/tmp/x"}, 0, ""},
      {"mic", {"VOICE", "MIC", "Built-in"}, 0, ""},
      {"testkey.without_testwav", {"VOICE", "TESTKEY", "TALK", "DOWN"}, 14, ""},
      {"start", {"VOICE", "START"}, -1, "Not ready (NOMODEL)"},
      {"stop", {"VOICE", "STOP"}, -1, "Not recording"},
      {"cancel", {"VOICE", "CANCEL"}, 0, ""},
      {"redo", {"VOICE", "REDO"}, -1, "Not ready (NOMODEL)"},
      {"file.no_path", {"VOICE", "FILE", ""}, 2, ""},
      {"file", {"VOICE", "FILE", "a.wav", "0", "LIVE"}, -1, "Not ready (NOMODEL)"},
      {"type", {"VOICE", "TYPE", "hello", "LIVE"}, 0, ""},
      {"retype", {"VOICE", "RETYPE", "hello", "1", "y"}, 0, ""},
      {"livemodel.empty", {"VOICE", "LIVEMODEL", ""}, 0, ""},
      {"livelog", {"VOICE", "LIVELOG", "/tmp/live.log"}, 0, ""},
      {"livenote", {"VOICE", "LIVENOTE", "a", "b"}, 0, ""},
      {"stream", {"VOICE", "STREAM"}, 0, ""},
      {"key.no_name", {"VOICE", "KEY", ""}, 2, ""},
      {"key", {"VOICE", "KEY", "RETURN", "2"}, 0, ""},
      {"askaccess", {"VOICE", "ASKACCESS"}, 0, ""},
      {"askmic", {"VOICE", "ASKMIC"}, 0, ""},
      {"activate", {"VOICE", "ACTIVATE", "%123"}, -1, "Cannot activate this program"},
      {"hotkey.unparsed", {"VOICE", "HOTKEY", "MYKEY", "nonsense"}, 0, ""},
      {"launch", {"VOICE", "LAUNCH", "nothing"}, -1, "Program not found"},
      {"pill", {"VOICE", "PILL", "Main", "1", "2", "3", "4"}, -1, "Pill not found"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(command(r.items), r.status) << r.label;
    EXPECT_EQ(voice_status(), r.status) << r.label;
    EXPECT_EQ(error_text(), r.error) << r.label;
  }
  EXPECT_EQ(function({"VOICE", "STATUS"}), "NOMODEL");
  // START before a model exists posts nothing.
  EXPECT_EQ(take_events(), std::vector<std::string>{});
}

// Every function before LOAD: {name, arguments, result}.
TEST_F(VoiceInterface, FunctionsBeforeLoad) {
  struct Row {
    std::vector<std::string> items;
    const char* result;
  };
  ::setenv("LANGUAGE", "de_AT:fr", 1);
  command({"VOICE", "LANGUAGE", ""});
  const Row rows[] = {
      {{"VOICE", "STATUS"}, "NOMODEL"}, {{"VOICE", "MODE"}, "TALK"},
      {{"VOICE", "LEVEL"}, "0"},        {{"VOICE", "TEXT"}, ""},
      {{"VOICE", "LANG"}, ""},          {{"VOICE", "MS"}, "0"},
      {{"VOICE", "AUDIOMS"}, "0"},      {{"VOICE", "RECMS"}, "0"},
      {{"VOICE", "DEVICE"}, "CPU"},     {{"VOICE", "GPU"}, ""},
      {{"VOICE", "ENGINE"}, ""},        {{"VOICE", "ERROR"}, ""},
      {{"VOICE", "MICS"}, ""},          {{"VOICE", "PEAK"}, "0"},
      {{"VOICE", "KEPT"}, ""},          {{"VOICE", "PROMPTKEPT"}, "0"},
      {{"VOICE", "PROMPTTOTAL"}, "0"},  {{"VOICE", "FIXED"}, "0"},
      {{"VOICE", "TYPED"}, "1"},        {{"VOICE", "LEXICON"}, "1"},
      {{"VOICE", "STABLE"}, ""},        {{"VOICE", "UNSTABLE"}, ""},
      {{"VOICE", "LIVETAIL"}, ""},      {{"VOICE", "LIVETEXT"}, ""},
      {{"VOICE", "PASSMS"}, "0"},       {{"VOICE", "PASSCOST"}, "0"},
      {{"VOICE", "BACK"}, "0"},         {{"VOICE", "CASEFIX"}, "0"},
      {{"VOICE", "MONITOR"}, ""},       {{"VOICE", "WINRECT", "x"}, ""},
      {{"VOICE", "FIT", "a, b"}, ""},   {{"VOICE", "ELEVATED", "x"}, ""},
      {{"VOICE", "WINDOW", "x"}, ""},   {{"VOICE", "FRONT"}, ""},
      {{"VOICE", "ACCESS"}, ""},        {{"VOICE", "MICACCESS"}, "3"},
      {{"VOICE", "SYSLANG"}, "de"},
  };
  for (const Row& r : rows) {
    int32_t status = -5;
    EXPECT_EQ(function(r.items, &status), r.result) << r.items[1];
    EXPECT_EQ(status, 0) << r.items[1];
  }
  ::unsetenv("LANGUAGE");
}

// SYSLANG: LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order; C, POSIX or nothing give "".
TEST_F(VoiceInterface, SystemLanguage) {
  struct Row {
    const char* language;
    const char* lc_all;
    const char* lang;
    const char* expected;
  };
  const Row rows[] = {
      {"", "", "fr_FR.UTF-8", "fr"}, {"", "ES_es", "fr_FR", "es"}, {"", "C", "fr_FR", ""},
      {"", "POSIX", "", ""},         {"", "", "", ""},             {"it:en", "", "C", "it"},
      {"", "C.UTF-8", "de", ""},
  };
  for (const Row& r : rows) {
    ::setenv("LANGUAGE", r.language, 1);
    ::setenv("LC_ALL", r.lc_all, 1);
    ::unsetenv("LC_MESSAGES");
    ::setenv("LANG", r.lang, 1);
    EXPECT_EQ(function({"VOICE", "SYSLANG"}), r.expected) << r.language << r.lc_all << r.lang;
  }
  ::unsetenv("LANGUAGE");
  ::unsetenv("LC_ALL");
}

// Settings commands store trimmed (or raw) values; LANGUAGE keeps "auto" for an empty item.
TEST_F(VoiceInterface, SettingsAreStored) {
  command({"VOICE", "LANGUAGE", "  EN-us "});
  command({"VOICE", "PROMPT", "  Alpha, Beta "});
  command({"VOICE", "LEXICON", " raw text \r\nNew York\n=x"});
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    EXPECT_EQ(VS().LANGSETTING, "en-us");
    EXPECT_EQ(VS().TALKPROMPT, "Alpha, Beta");
    EXPECT_EQ(VS().LEXICONWORDS, 3);
  }
  command({"VOICE", "LANGUAGE", ""});
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  EXPECT_EQ(VS().LANGSETTING, "auto");
}

// STREAM: interval 0 or at least 300, passes 2..6, cut search 3..25 s, forced cut 5..28 s and
// at least 2 s beyond the cut search; out-of-range or malformed numbers take the defaults.
TEST_F(VoiceInterface, StreamLimits) {
  struct Row {
    const char* label;
    std::vector<std::string> args;
    int32_t interval, passes, cut_search, forced_cut;
  };
  const Row rows[] = {
      {"defaults", {}, 0, 3, 240000, 400000},
      {"interval_raised", {"100"}, 300, 3, 240000, 400000},
      {"all_low", {"0", "9", "2", "3"}, 0, 6, 48000, 80000},
      {"forced_raised", {"500", "3", "20", "20"}, 500, 3, 320000, 352000},
      {"negative", {"-5", "1", "30", "40"}, 0, 2, 400000, 448000},
      {"signs", {" +400 ", "+4"}, 400, 4, 240000, 400000},
      {"not_numbers", {"12a", "x", "", "99999999999"}, 0, 3, 240000, 400000},
  };
  for (const Row& r : rows) {
    std::vector<std::string> items = {"VOICE", "STREAM"};
    items.insert(items.end(), r.args.begin(), r.args.end());
    EXPECT_EQ(command(items), 0) << r.label;
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    EXPECT_EQ(VS().LIVEINTERVAL, r.interval) << r.label;
    EXPECT_EQ(VS().AGREEPASSES, r.passes) << r.label;
    EXPECT_EQ(VS().CUTSEARCHAT, r.cut_search) << r.label;
    EXPECT_EQ(VS().FORCECUTAT, r.forced_cut) << r.label;
  }
}

// LOAD and START against the status: busy while loading, recording or recognising.
TEST_F(VoiceInterface, LoadIsRefusedWhileBusy) {
  for (const char* status : {"LOADING", "RECORDING", "BUSY"}) {
    SETSTATUS(status);
    EXPECT_EQ(command({"VOICE", "LOAD", "/nowhere/model.bin"}), -1) << status;
    EXPECT_EQ(error_text(), std::string("Busy (") + status + ")");
    EXPECT_EQ(command({"VOICE", "START"}), -1) << status;
    EXPECT_EQ(error_text(), std::string("Not ready (") + status + ")");
  }
  SETSTATUS("NOMODEL");
}

// Regression: worker threads write the shared error text at any time (without a microphone the
// poll thread does so every 2 s). Successful commands stay successful while that happens, and a
// failed command stays failed when the text is rewritten after it.
TEST_F(VoiceInterface, FailureIsThePerCallFlagNotTheSharedText) {
  std::atomic<bool> stop{false};
  std::thread writer([&stop] {
    while (!stop) SETERROR("No microphone (100)");
  });
  int failures = 0;
  for (int i = 0; i < 2000; ++i) {
    if (command({"VOICE", "LANGUAGE", "fr"}) != 0) ++failures;
  }
  stop = true;
  writer.join();
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(command({"VOICE", "STOP"}), -1);
  SETERROR("");
  EXPECT_EQ(voice_status(), -1);
  EXPECT_EQ(command({"VOICE", "STOP"}), -1);
  EXPECT_EQ(error_text(), "Not recording");
}

// Missing items read as empty; beyond the items the host always writes, an empty item ends the
// block (nothing after the terminator is read).
TEST_F(VoiceInterface, ArgumentReader) {
  const char command_block[] = "VOICE\0a\0\0c\0\0\0\0\0\0\0";  // 8 items after the name
  ArgReader cmd(command_block, kCommandItems);
  EXPECT_EQ(cmd.next(), "VOICE");
  EXPECT_EQ(cmd.next(), "a");
  EXPECT_EQ(cmd.next(), "");
  EXPECT_EQ(cmd.next(), "c");
  for (int i = 0; i < 20; ++i) EXPECT_EQ(cmd.next(), "");
  const char function_block[] = "VOICE\0MONITOR\0\0";
  ArgReader fn(function_block, kFunctionItems);
  EXPECT_EQ(fn.next(), "VOICE");
  EXPECT_EQ(fn.next(), "MONITOR");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fn.next(), "");
  const char numbers[] = "VOICE\0STREAM\0 -12 \0+7\0\0";
  ArgReader num(numbers, kFunctionItems);
  num.next();
  num.next();
  EXPECT_EQ(num.next_number(99), -12);
  EXPECT_EQ(num.next_number(99), 7);
  EXPECT_EQ(num.next_number(99), 99);
  int32_t v = 0;
  EXPECT_TRUE(parse_whole("-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_FALSE(parse_whole("2147483648", v));
  EXPECT_FALSE(parse_whole("-", v));
  EXPECT_FALSE(parse_whole("1 2", v));
}

}  // namespace
}  // namespace zrn::voice
