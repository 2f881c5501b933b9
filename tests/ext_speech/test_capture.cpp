// Capture: the level rule and device names in-process; then through the shipped runtime with a
// scripted ALSA microphone (a file device over null in the test HOME): the level, the events of
// START, STOP and CANCEL, a kept recording that is a contiguous run of what was fed, and the
// no-microphone path when ALSA knows no device at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ext-speech/audio/audio_input.h"
#include "ext-speech/audio/microphone.h"
#include "tests/ext_speech/speech_case.h"
#include "tests/ext_speech/wav_builder.h"

namespace zrn::test {
namespace {

// Level of a block from its peak magnitude: {peak, level}.
TEST(Capture, LevelRule) {
  const std::pair<int32_t, int32_t> rows[] = {{0, 0},     {99, 0},    {100, 0},   {328, 20},
                                              {3277, 60}, {32767, 100}, {32768, 100}};
  for (const auto& [peak, level] : rows) EXPECT_EQ(zrn::voice::LEVELOF(peak), level) << peak;
}

TEST(Capture, DeviceNamesLoseListSeparators) {
  EXPECT_EQ(zrn::voice::mic_display_name("hw:CARD=PCH,DEV=0;x|y"), "hw:CARD=PCH DEV=0 x y");
}

std::vector<int16_t> alternating(size_t n, int16_t amplitude) {
  std::vector<int16_t> s(n);
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<int16_t>(i % 2 ? amplitude : -amplitude);
  return s;
}

// The level while idle and the peak of a recording; CANCEL ends an announced recording with
// VOICECANCEL and nothing recognised; the device is listed.
TEST(Capture, LevelPeakAndCancel) {
  const SpeechCase c;
  c.microphone(alternating(16000 * 60, 328));
  const ScriptRun r = c.run(c.load() +
                            "WAIT 1\n"
                            "WRITELINE CONSOLE,@VOICE(LEVEL)|@VOICE(MICACCESS)\n"
                            "WRITELINE CONSOLE,@VOICE(MICS)\n"
                            "VOICE START\n"
                            "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()\n"
                            "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)\n"
                            "WAIT 1\n"
                            "VOICE CANCEL\n"
                            "WAIT EVENT,5\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)|@VOICE(PEAK)|@VOICE(LEVEL)\n"
                            "WAIT EVENT,1\nWRITELINE CONSOLE,@EVENT()\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  std::vector<std::string> lines;
  for (size_t at = 0; at < r.out.size();) {
    const size_t end = r.out.find("\r\n", at);
    if (end == std::string::npos) break;
    lines.push_back(r.out.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 7u) << r.out << r.err;
  EXPECT_EQ(lines[0], "VOICEREADY");
  EXPECT_EQ(lines[1], "20|3");
  EXPECT_NE(("|" + lines[2] + "|").find("|default|"), std::string::npos) << lines[2];
  EXPECT_EQ(lines[3], "VOICEREC");
  EXPECT_EQ(lines[4], "VOICELOCK|RECORDING");
  EXPECT_EQ(lines[5], "VOICECANCEL|READY|20|0");
  EXPECT_EQ(lines[6], "TIMER");
  EXPECT_TRUE(c.recognitions().empty());
}

// START, STOP (twice: one VOICEBUSY), the tail, the recognition and the kept recording: its
// header as written, its samples a contiguous run of the fed counter, the pre-roll included.
TEST(Capture, RecordingIsKept) {
  const SpeechCase c("detail=1\ntext=kept words\n");
  std::vector<int16_t> counter(16000 * 60);
  for (size_t i = 0; i < counter.size(); ++i) counter[i] = static_cast<int16_t>(i & 0xFFFF);
  c.microphone(counter);
  const ScriptRun r = c.run("VOICE KEEP," + c.path("kept") + "\n" + c.load() +
                            "WAIT 1\n"
                            "VOICE START\n"
                            "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()\n"
                            "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()\n"
                            "WAIT 1\n"
                            "VOICE STOP\nVOICE STOP\n"
                            "WAIT EVENT,5\nWRITELINE CONSOLE,@EVENT()\n"
                            "WAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)|@VOICE(KEPT)|@VOICE(TEXT)\n"
                            "WAIT EVENT,1\nWRITELINE CONSOLE,@EVENT()\n");
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "VOICEREADY\r\nVOICEREC\r\nVOICELOCK\r\nVOICEBUSY\r\n"
                   "VOICEDONE|READY|rec0|kept words\r\nTIMER\r\n")
      << r.err;
  const std::string wav = slurp_file(c.path("kept/rec0.wav"));
  ASSERT_GT(wav.size(), 44u);
  const uint32_t n = static_cast<uint32_t>((wav.size() - 44) / 2);
  std::string header = "RIFF";
  put_u32(header, 36 + 2 * n);
  header += "WAVEfmt ";
  put_u32(header, 16);
  put_u16(header, 1);
  put_u16(header, 1);
  put_u32(header, 16000);
  put_u32(header, 32000);
  put_u16(header, 2);
  put_u16(header, 16);
  header += "data";
  put_u32(header, 2 * n);
  EXPECT_EQ(hex_bytes(wav.substr(0, 44)), hex_bytes(header));
  // 0.5 s of pre-roll, about 1 s recorded, the 300 ms tail.
  EXPECT_GE(n, 8000u + 16000u);
  EXPECT_LE(n, 16000u * 10);
  const auto* s = reinterpret_cast<const int16_t*>(wav.data() + 44);
  for (uint32_t k = 1; k < n; ++k) {
    ASSERT_EQ(static_cast<uint16_t>(s[k]), static_cast<uint16_t>(s[k - 1] + 1)) << k;
  }
  EXPECT_EQ(slurp_file(c.path("kept/rec0.txt")), "kept words");
  const std::vector<std::string> calls = c.recognitions();
  ASSERT_EQ(calls.size(), 1u);
}

// SONVEX_TESTWAV: the file's samples replace what the microphone recorded.
TEST(Capture, TestWavReplacesTheRecording) {
  const SpeechCase c("detail=1\ntext=from the file\n");
  write_file(c.path("tone.wav"), wav16(16000, 1, alternating(24000, 16000)));
  const ScriptRun r = c.run(c.load() +
                            "WAIT 1\nVOICE START\nWAIT 1\nVOICE STOP\n"
                            "WAIT EVENT,5\n%E = @EVENT()\nWAIT EVENT,5\n%E = @EVENT()\n"
                            "WAIT EVENT,5\n%E = @EVENT()\nWAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(TEXT)|@VOICE(AUDIOMS)\n",
                            {{"SONVEX_TESTWAV", c.path("tone.wav")}});
  EXPECT_EQ(r.out, "VOICEREADY\r\nVOICEDONE|from the file|1500\r\n") << r.err;
  const std::vector<std::string> calls = c.recognitions();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].substr(0, 38), "audio n=24000 first=-16000 last=16000 ");
}

// No ALSA device at all: no microphone opens, START posts VOICENOMIC, the error names the
// ALSA failure, MICS is empty.
TEST(Capture, NoDeviceMeansNoMicrophone) {
  SpeechCase c;
  c.no_alsa = true;
  const ScriptRun r = c.run(c.load() +
                            "WAIT 1\n"
                            "VOICE START\n"
                            "%Z = @OK()\n"
                            "WAIT EVENT,5\n"
                            "WRITELINE CONSOLE,%Z|@EVENT()|@VOICE(STATUS)|@VOICE(MICS)|\n"
                            // Every command clears the error; the next attempt, 2 s on, sets it.
                            "WAIT 3\n"
                            "WRITELINE CONSOLE,@VOICE(ERROR)\n");
  EXPECT_EQ(r.out, "VOICEREADY\r\n1|VOICENOMIC|READY||\r\nNo microphone (2)\r\n") << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace zrn::test
