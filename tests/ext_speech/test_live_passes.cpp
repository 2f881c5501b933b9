// Live dictation passes. In-process: merging pass texts into the stable and unstable words
// (agreement, segment ends, pending replacement phrases), repetition, the display tail. Through
// the shipped runtime with the stub engine answering each live pass in turn: STABLE and UNSTABLE
// after every VOICEPARTIAL of a file played live, a repeating pass dropped with its log line, a
// segment end confirming its words in front of the final text, passes on a live model (none
// while it cannot be loaded), and CANCEL stopping a pass inside the engine with no VOICEPARTIAL
// after it.
#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <vector>

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/recognition/live_pass.h"
#include "ext-speech/recording.h"
#include "ext-speech/voice_state.h"
#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"

namespace zrn::voice {
namespace {

struct Pass {
  bool segment_end;
  std::string text;
  std::string stable;    // STABLE after the pass
  std::string unstable;  // UNSTABLE after the pass
};

void run_passes(int32_t agree, const std::string& lexicon, const std::vector<Pass>& passes) {
  LOADLEXICON(lexicon);
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VS().LIVEINTERVAL = 300;
  RESETLIVESTATE(0);
  VS().AGREEPASSES = agree;
  for (const Pass& p : passes) {
    TLivePass request;
    request.SegmentEnd = p.segment_end;
    MERGEPASS(request, p.text);
    EXPECT_EQ(VS().STABLETEXT, p.stable) << p.text;
    EXPECT_EQ(VS().UNSTABLETEXT, p.unstable) << p.text;
  }
}

TEST(LivePasses, AgreementOverTheTails) {
  run_passes(3, "", {
      {false, "hello world how", "", "hello world how"},
      {false, "hello world how are", "", "hello world how are"},
      // The last word of the shortest tail (how) stays unstable.
      {false, "hello world how are you", "hello world", "how are you"},
      // The oldest pass is dropped; the tails after hello world agree on how.
      {false, "hello world how are you doing", "hello world how", "are you doing"},
      // A pass that differs inside the stable words still lines up behind them.
      {false, "hello world now are you doing", "hello world how are", "you doing"},
      // A segment end confirms all its words after the stable ones and clears the history.
      {true, "hello world how are you doing today", "hello world how are you doing today", ""},
      {false, "next part", "hello world how are you doing today", "next part"},
      {false, "next part of it", "hello world how are you doing today", "next part of it"},
      {false, "next part of it all", "hello world how are you doing today next", "part of it all"},
      {true, "", "hello world how are you doing today next", ""},
  });
}

TEST(LivePasses, PendingReplacementPhrasesStayUnstable) {
  run_passes(2, "cube and eddie = Kubernetes", {
      {false, "we like cube and", "", "we like cube and"},
      // we like cube agrees, but cube opens the phrase cube and eddie.
      {false, "we like cube and eddie", "we like", "cube and eddie"},
      {false, "we like Kubernetes today", "we like", "Kubernetes today"},
      {false, "we like Kubernetes today and", "we like Kubernetes", "today and"},
      // A comma breaks the phrase: cube, and may become stable.
      {false, "we like Kubernetes today, cube, and more", "we like Kubernetes", "today, cube, and more"},
      {false, "we like Kubernetes today, cube, and more", "we like Kubernetes today, cube, and",
       "more"},
      // The phrase's first two words at the end are both held back.
      {false, "we like Kubernetes today, cube, and more cube and it",
       "we like Kubernetes today, cube, and", "more cube and it"},
      {false, "we like Kubernetes today, cube, and more cube and it",
       "we like Kubernetes today, cube, and more", "cube and it"},
  });
}

TEST(LivePasses, PhrasePending) {
  const std::vector<std::u16string> phrases = {u"cube and eddie", u"teh"};
  const struct {
    std::vector<std::string> words;
    bool pending;
  } rows[] = {
      {{}, false},
      {{"we", "cube"}, true},
      {{"we", "Cube"}, true},
      {{"we", "cube."}, false},  // the last word does not end with a letter
      {{"Cube", "and"}, true},
      {{"cube,", "and"}, false},  // a comma between the phrase's words
      {{"cube", "and", "eddie"}, false},  // the whole phrase is no longer pending
      {{"and"}, false},
      {{"teh"}, false},  // a one-word phrase has no opening to wait on
  };
  for (const auto& row : rows) {
    std::string label;
    for (const auto& w : row.words) label += w + " ";
    EXPECT_EQ(PHRASEPENDING(row.words, phrases), row.pending) << label;
  }
}

TEST(LivePasses, Repeating) {
  const std::pair<const char*, bool> rows[] = {
      {"ok ok ok ok", true},     {"ok ok ok", false},   {"a b a b a b", true},
      {"a b a b a", false},      {"OK ok Ok ok", true}, {"la la, la. la!", true},
      {"we ok ok ok ok", true},  {"ok", false},         {"", false},
      {"one two three four", false},
  };
  for (const auto& [text, repeating] : rows) EXPECT_EQ(REPEATING(text), repeating) << text;
}

TEST(LivePasses, LiveTail) {
  const struct {
    std::string unstable, stable, tail;
  } rows[] = {
      {"this is a rather long unstable text for display", "", "\u2026text for display"},
      {"", "short stable", "short stable"},
      {"unstable first", "stable", "unstable first"},
      {"exactly twenty-four char", "", "exactly twenty-four char"},
      {"abcdefghijklmnopqrstuvwxyz0123", "", "\u2026ghijklmnopqrstuvwxyz0123"},
      // A blank as the 13th of the 24 characters is cut at, as the 14th it is not.
      {"xxxxx abcdefghijkl mnopqrstuvw", "", "\u2026mnopqrstuvw"},
      {"xxxxx abcdefghijklm nopqrstuvw", "", "\u2026abcdefghijklm nopqrstuvw"},
      // The cut would start on the second half of a surrogate pair: it starts after the pair.
      {"a\U0001F600bcdefghijklmnopqrstuvwx", "", "\u2026bcdefghijklmnopqrstuvwx"},
      {"ab\U0001F600cdefghijklmnopqrstuvwx", "", "\u2026\U0001F600cdefghijklmnopqrstuvwx"},
  };
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  for (const auto& row : rows) {
    VS().UNSTABLETEXT = row.unstable;
    VS().STABLETEXT = row.stable;
    EXPECT_EQ(LIVETAIL(), row.tail) << row.unstable;
  }
}

}  // namespace
}  // namespace zrn::voice

namespace zrn::test {
namespace {

// Loud alternating samples with silence in [quiet_from, quiet_to).
std::string loud_wav(size_t n, size_t quiet_from = 0, size_t quiet_to = 0) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i) {
    s[i] = static_cast<int16_t>(i >= quiet_from && i < quiet_to ? 0 : (i % 2 ? 12000 : -12000));
  }
  return wav16(16000, 1, s);
}

// Plays the file live and writes every event with STABLE, UNSTABLE and LIVETAIL until the
// final recognition's VOICEDONE (or nothing for 20 s), then TEXT.
std::string play_live(const SpeechCase& c, const std::string& stream, const std::string& wav) {
  write_file(c.path("live.wav"), wav);
  return c.run(c.load() + "VOICE STREAM," + stream + "\nVOICE FILE," + c.path("live.wav") +
               ",0,LIVE\n"
               ":NEXT\n"
               "WAIT EVENT,20\n"
               "%E = @EVENT()\n"
               "WRITELINE CONSOLE,%E|@VOICE(STABLE)|@VOICE(UNSTABLE)|@VOICE(LIVETAIL)\n"
               "IF @equal(%E,VOICEPARTIAL)\nGOTO NEXT\nEND\n"
               "WRITELINE CONSOLE,@VOICE(TEXT)|@VOICE(PASSMS)\n").out;
}

// One pass a second over 4.6 s: four passes answering a growing text.
TEST(LivePassesRun, GrowingTextBecomesStable) {
  const SpeechCase c(
      "text=final words\nlive_text=hello world how\nlive_text=hello world how are\n"
      "live_text=hello world how are you\nlive_text=hello world how are you doing\n");
  const std::string out = play_live(c, "1000", loud_wav(73600));
  const std::regex expected(
      "VOICEREADY\r\n"
      "VOICEPARTIAL\\|\\|hello world how\\|hello world how\r\n"
      "VOICEPARTIAL\\|\\|hello world how are\\|hello world how are\r\n"
      "VOICEPARTIAL\\|hello world\\|how are you\\|how are you\r\n"
      "VOICEPARTIAL\\|hello world how\\|are you doing\\|are you doing\r\n"
      "VOICEDONE\\|hello world how\\|are you doing\\|are you doing\r\n"
      "final words\\|4[0-9]{3}\r\n");
  EXPECT_TRUE(std::regex_match(out, expected)) << out;
  const std::string log = c.sonvex_log();
  EXPECT_TRUE(std::regex_search(log, std::regex("\\[Sonvex\\] pass 4[0-9]{3} ms, [0-9]+ ms: "
                                                "hello world how are you doing\r\n")))
      << log;
}

// The second pass repeats itself: no event, no change, one log line; the third agrees with the
// first.
TEST(LivePassesRun, RepeatingPassIsDropped) {
  const SpeechCase c("text=done\nlive_text=one two\nlive_text=ok ok ok ok\nlive_text=one two three\n");
  const std::string out = play_live(c, "1000,2", loud_wav(57600));
  EXPECT_EQ(out.substr(0, out.rfind('|')),
            "VOICEREADY\r\nVOICEPARTIAL||one two|one two\r\n"
            "VOICEPARTIAL|one|two three|two three\r\n"
            "VOICEDONE|one|two three|two three\r\ndone");
  const std::string log = c.sonvex_log();
  EXPECT_TRUE(std::regex_search(
      log, std::regex("\\[Sonvex\\] pass 2[0-9]{3} ms: the engine repeats itself, nothing typed\r\n")))
      << log;
  EXPECT_EQ(log.find(": ok ok"), std::string::npos) << log;
}

// Speech, a pause, speech: the segment found at the pause is confirmed; the final recognition
// hears only what follows the cut and puts the confirmed words in front.
TEST(LivePassesRun, SegmentEndConfirmsItsWords) {
  const SpeechCase c("detail=1\ntext=the rest\nlive_text=one two three four\n");
  const std::string out = play_live(c, "1000,3,3,5", loud_wav(99200, 56000, 75200));
  EXPECT_NE(out.find("VOICEPARTIAL|one two three four||one two three four\r\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("VOICEDONE|one two three four|"), std::string::npos) << out;
  EXPECT_NE(out.find("\r\none two three four the rest|"), std::string::npos) << out;
  EXPECT_TRUE(std::regex_search(c.sonvex_log(), std::regex("ms \\(end of a part\\): one two three four\r\n")));
  // The final recognition gets the samples after the cut (in the pause), trimmed to 300 ms
  // before the speech that follows.
  const std::vector<std::string> calls = c.recognitions();
  ASSERT_FALSE(calls.empty());
  std::smatch m;
  ASSERT_TRUE(std::regex_search(calls.back(), m, std::regex("^audio n=([0-9]+) ")));
  EXPECT_GE(std::stoi(m[1]), 99200 - 75200 + 4800) << calls.back();
  EXPECT_LT(std::stoi(m[1]), 99200 - 75200 + 4800 + 320) << calls.back();
}

// With a live model the passes run on it without the prompt; a live model that cannot be loaded
// stays pending, and the passes are skipped.
TEST(LivePassesRun, PassesOnTheLiveModel) {
  for (const bool loadable : {true, false}) {
    const SpeechCase c("detail=1\ntext=final\nlive_text=on the live model\n");
    const std::string live_model = c.path("live-model.bin");
    if (loadable) write_file(live_model, "stub live model");
    write_file(c.path("live.wav"), loud_wav(40000));
    const std::string run = c.run(c.load() + "VOICE PROMPT,alpha beta\nVOICE LIVEMODEL," + live_model +
                                  "\nWAIT 1\nVOICE STREAM,1000\nVOICE FILE," + c.path("live.wav") +
                                  ",0,LIVE\nWAIT EVENT,20\nWRITELINE CONSOLE,@EVENT()|@VOICE(STABLE)|"
                                  "@VOICE(UNSTABLE)\n").out;
    const std::vector<std::string> calls = c.recognitions();
    if (loadable) {
      EXPECT_EQ(run, "VOICEREADY\r\nVOICEPARTIAL||on the live model\r\n");
      ASSERT_FALSE(calls.empty());
      EXPECT_NE(calls.front().find("prompt=(null)"), std::string::npos) << calls.front();
      EXPECT_NE(slurp_file(c.path("stub.log")).find("full ctx=" + live_model), std::string::npos);
    } else {
      EXPECT_EQ(run, "VOICEREADY\r\nVOICEDONE||\r\n");
      EXPECT_NE(c.sonvex_log().find("[Sonvex] live model: cannot load"), std::string::npos);
      EXPECT_EQ(slurp_file(c.path("stub.log")).find("live call="), std::string::npos);
    }
  }
}

// CANCEL while a pass is inside the engine: the abort check ends it at once, and nothing of it
// arrives afterwards.
TEST(LivePassesRun, CancelAbortsThePass) {
  const SpeechCase c("text=never\nlive_text=never typed\nlive_delay_ms=8000\n");
  write_file(c.path("live.wav"), loud_wav(80000));
  const std::string out = c.run(c.load() + "VOICE STREAM,300\nVOICE FILE," + c.path("live.wav") +
                                ",0,LIVE\nWAIT 1\nVOICE CANCEL\n"
                                "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)\n"
                                "WAIT EVENT,3\nWRITELINE CONSOLE,@EVENT()|@VOICE(STABLE)|"
                                "@VOICE(UNSTABLE)\n").out;
  EXPECT_EQ(out, "VOICEREADY\r\nVOICECANCEL|READY\r\nTIMER||\r\n");
  const std::string stub = slurp_file(c.path("stub.log"));
  std::smatch m;
  ASSERT_TRUE(std::regex_search(stub, m, std::regex("live aborted call=0 after_ms=([0-9]+)"))) << stub;
  EXPECT_LT(std::stoi(m[1]), 4000);
  EXPECT_EQ(stub.find("live call=1"), std::string::npos) << stub;
  EXPECT_EQ(c.sonvex_log().find("[Sonvex] pass "), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
