// Final recognition: the energy trim and the padding on exact sample patterns, the audio
// context rule, and through the shipped runtime with the stub engine as the oracle: what the
// engine receives (first and last sample, count, parameters), TEXT, LANG, AUDIOMS, the notes
// removed, failures, FILE's options and REDO after a file played as a live recording.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "ext-speech/recognition/final_recognition.h"
#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"

namespace zrn::test {
namespace {

using zrn::voice::audio_context_for;
using zrn::voice::PADSHORT;
using zrn::voice::TRIMSILENCE;

// Quiet background (under 64/32,768) with loud alternating samples in [from, to).
std::vector<int16_t> speech_between(size_t n, size_t from, size_t to) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i) {
    s[i] = static_cast<int16_t>(i >= from && i < to ? (i % 2 ? 16000 : -16000) : i % 61);
  }
  return s;
}

std::vector<float> floats(const std::vector<int16_t>& s) {
  std::vector<float> out;
  for (int16_t v : s) out.push_back(v / 32768.0f);
  return out;
}

// The trim keeps 300 ms around the loud frames; silence, or fewer than 5 frames, is no speech.
TEST(FinalRecognition, TrimAndPad) {
  std::vector<float> five = floats(speech_between(80000, 32000, 40000));
  const std::vector<float> original = five;
  ASSERT_TRUE(TRIMSILENCE(five));
  ASSERT_EQ(five.size(), 17600u);
  EXPECT_EQ(five.front(), original[27200]);
  EXPECT_EQ(five.back(), original[44799]);

  std::vector<float> silence(48000, 0.005f);  // peak below 0.006
  EXPECT_FALSE(TRIMSILENCE(silence));
  EXPECT_EQ(silence.size(), 48000u);
  std::vector<float> four_frames = floats(speech_between(1440, 0, 1440));
  EXPECT_FALSE(TRIMSILENCE(four_frames));
  std::vector<float> loud = floats(speech_between(16000, 0, 16000));
  EXPECT_TRUE(TRIMSILENCE(loud));
  EXPECT_EQ(loud.size(), 16000u);

  PADSHORT(four_frames);
  ASSERT_EQ(four_frames.size(), 17600u);
  EXPECT_EQ(four_frames[1439], 16000 / 32768.0f);
  EXPECT_EQ(four_frames[1440], 0.0f);
  std::vector<float> longer(20000, 0.5f);
  PADSHORT(longer);
  EXPECT_EQ(longer.size(), 20000u);
}

// audio_ctx: {label, samples, main context, GPU, model, value (0 = the engine's default)}.
TEST(FinalRecognition, AudioContext) {
  struct Row {
    const char* label;
    int64_t n;
    bool main;
    bool gpu;
    const char* model;
    int32_t ctx;
  };
  const Row rows[] = {
      {"short_at_least_384", 17600, true, false, "/m/base.bin", 384},
      {"large_2s", 32000, true, false, "/m/Model-LARGE-v3.bin", 768},
      {"large_20s", 320000, true, false, "/m/large.bin", 1096},
      {"large_30s_default", 480000, true, false, "/m/large.bin", 0},
      {"large_in_the_folder_only", 32000, true, false, "/large/base.bin", 384},
      {"live_context_not_raised", 32000, false, false, "/m/large.bin", 384},
      {"gpu_default", 32000, true, true, "/m/base.bin", 0},
      // Regression: n x 50 overflowed 32 bits past about 12 hours of samples.
      {"huge_count", 700000000, true, false, "/m/base.bin", 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(audio_context_for(r.n, r.main, r.gpu, r.model), r.ctx) << r.label;
  }
}

// FILE recognitions in one process: what the engine receives and the results.
TEST(FinalRecognition, FileRecognitionsThroughTheEngine) {
  const SpeechCase c("detail=1\ntext=hello\n");
  write_file(c.path("speech.wav"), wav16(16000, 1, speech_between(80000, 32000, 40000)));
  write_file(c.path("silence.wav"), wav16(16000, 1, std::vector<int16_t>(48000, 0)));
  write_file(c.path("tap.wav"), wav16(16000, 1, speech_between(1440, 0, 1440)));
  std::vector<int16_t> stereo;
  for (int i = 0; i < 44100 * 7; ++i) {
    stereo.push_back(i % 2 ? 8000 : -8000);
    stereo.push_back(i % 2 ? 8000 : -8000);
  }
  write_file(c.path("long.wav"), wav16(44100, 2, stereo));
  const std::string results =
      "WAIT EVENT,20\n"
      "WRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|@VOICE(LANG)|@VOICE(AUDIOMS)|@VOICE(STATUS)|"
      "@VOICE(MODE)|@VOICE(KEPT)\n";
  const ScriptRun r = c.run(c.load() +
                            "VOICE PROMPT,talk words\nVOICE CPROMPT,cmd words\n"
                            "VOICE KEEP," + c.path("kept") + "\n"
                            "VOICE FILE," + c.path("speech.wav") + "\n"
                            "%Z = @OK()\n"
                            "WRITELINE CONSOLE,%Z|@VOICE(STATUS)\n" + results +
                            "VOICE FILE," + c.path("silence.wav") + "\n" + results +
                            "VOICE FILE," + c.path("tap.wav") + "\n" + results +
                            "VOICE FILE," + c.path("long.wav") + "\n" + results +
                            "VOICE FILE," + c.path("speech.wav") + ",1\n" + results +
                            "VOICE FILE," + c.path("speech.wav") + ",2\n" + results +
                            "VOICE FILE," + c.path("missing.wav") + "\n"
                            "%Z = @OK()\n"
                            "WRITELINE CONSOLE,%Z|@VOICE(ERROR)|@VOICE(STATUS)\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out,
            "VOICEREADY\r\n"
            "1|BUSY\r\n"
            "VOICEDONE|hello|en|1100|READY|TALK|\r\n"
            "VOICEDONE||auto|3000|READY|TALK|\r\n"
            "VOICEDONE||auto|1100|READY|TALK|\r\n"
            "VOICEDONE|hello|en|7000|READY|TALK|\r\n"
            "VOICEDONE|hello|en|1100|READY|CMD|\r\n"
            "VOICEDONE|hello|en|1100|READY|TALK|\r\n"
            "|File not found: " + c.path("missing.wav") + "|READY\r\n")
      << r.err;
  // Silence and the 90 ms tap never reach the engine.
  const std::string talk = " best_of=1 beam=5 no_context=1 suppress=11 prompt=talk words vad=0 |";
  const std::vector<std::string> expected = {
      "audio n=17600 first=55 last=25" + talk + " language=auto audio_ctx=384 samples=17600",
      "audio n=112000 first=-8000 last=4100" + talk + " language=auto audio_ctx=446 samples=112000",
      "audio n=17600 first=55 last=25 best_of=1 beam=5 no_context=1 suppress=11 "
      "prompt=cmd words vad=0 | language=auto audio_ctx=384 samples=17600",
      "audio n=17600 first=55 last=25" + talk + " language=auto audio_ctx=384 samples=17600",
  };
  EXPECT_EQ(c.recognitions(), expected);
  EXPECT_TRUE(std::regex_search(c.sonvex_log(), std::regex("\\[Sonvex\\] final, [0-9]+ ms: hello\r\n")))
      << c.sonvex_log();
}

// The text as the engine gives it: blanks trimmed, a text that is only a note is no text.
TEST(FinalRecognition, NotesAndBlanks) {
  const std::pair<const char*, const char*> rows[] = {
      {"[Music]", ""}, {"(silence)", ""}, {"  Hello there  ", "Hello there"}, {"[a] b", "[a] b"}};
  for (const auto& [engine_text, text] : rows) {
    const SpeechCase c(std::string("text=") + engine_text + "\n");
    write_file(c.path("speech.wav"), wav16(16000, 1, speech_between(32000, 8000, 16000)));
    const ScriptRun r = c.run(c.load() + "VOICE FILE," + c.path("speech.wav") + "\n"
                              "WAIT EVENT,20\nWRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|\n");
    EXPECT_EQ(r.out, std::string("VOICEREADY\r\nVOICEDONE|") + text + "|\r\n") << engine_text;
  }
}

// A non-zero engine result is reported; the dictation still ends.
TEST(FinalRecognition, EngineFailure) {
  const SpeechCase c("text=never\nfull_result=3\n");
  write_file(c.path("speech.wav"), wav16(16000, 1, speech_between(32000, 8000, 16000)));
  const ScriptRun r = c.run(c.load() + "VOICE FILE," + c.path("speech.wav") + "\n"
                            "WAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|@VOICE(STATUS)|@VOICE(ERROR)\n");
  EXPECT_EQ(r.out, "VOICEREADY\r\nVOICEDONE||READY|Recognition failed (3)\r\n");
}

// FILE ... LIVE plays the file as a recording: RECORDING, then only VOICEDONE. Regression: REDO
// afterwards read RECBUF up to a count it was never filled to; it now reads the file's samples.
TEST(FinalRecognition, FilePlayedLiveThenRedo) {
  const SpeechCase c("detail=1\ntext=again\n");
  write_file(c.path("tone.wav"), wav16(16000, 1, speech_between(24000, 0, 24000)));
  const ScriptRun r = c.run(c.load() + "VOICE FILE," + c.path("tone.wav") + ",0,LIVE\n"
                            "%Z = @OK()\n"
                            "WRITELINE CONSOLE,%Z|@VOICE(STATUS)\n"
                            "WAIT EVENT,20\nWRITELINE CONSOLE,@EVENT()\n"
                            "WAIT EVENT,1\nWRITELINE CONSOLE,@EVENT()\n"
                            "WRITELINE CONSOLE,@VOICE(TEXT)|@VOICE(RECMS)|@VOICE(AUDIOMS)\n"
                            "VOICE REDO\n"
                            "%Z = @OK()\n"
                            "WRITELINE CONSOLE,%Z\n"
                            "WAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|@VOICE(AUDIOMS)\n");
  EXPECT_EQ(r.out, "VOICEREADY\r\n1|RECORDING\r\nVOICEDONE\r\nTIMER\r\nagain|1500|1500\r\n1\r\n"
                   "VOICEDONE|again|1500\r\n")
      << r.err;
  const std::vector<std::string> calls = c.recognitions();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], calls[1]);
  EXPECT_EQ(calls[0].substr(0, 32), "audio n=24000 first=-16000 last=");
  EXPECT_NE(c.sonvex_log().find("[Sonvex] recognized again\r\n"), std::string::npos);
}

}  // namespace
}  // namespace zrn::test
