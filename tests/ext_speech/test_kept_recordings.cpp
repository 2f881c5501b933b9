// Kept recordings: the slot is reserved with a copy of the samples under STATELOCK, the files
// are written later from that copy; links in the folder are replaced, never followed; ten slots
// are used in turn.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <vector>

#include "ext-speech/recognition/kept_recordings.h"
#include "ext-speech/voice_state.h"
#include "tests/ext_speech/speech_case.h"

namespace zrn::test {
namespace {

using namespace zrn::voice;

// Regression: the samples, folder and index were read after the status was READY, while a new
// recording, REDO or KEEP could change them. What is written is what was reserved.
TEST(KeptRecordings, WritesTheReservedCopy) {
  TempDir dir;
  KeptSlot slot;
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().KEEPFOLDER = dir.path() + "/kept";
    VS().KEEPSAMPLES = {1, -2, 3};
    VS().KEEPINDEX = 9;
    slot = RESERVEKEPTSLOT();
    EXPECT_EQ(VS().KEPTNAME, "rec9");
    EXPECT_EQ(VS().KEEPINDEX, 0);
    VS().KEEPSAMPLES = {7, 7, 7, 7};
    VS().KEEPFOLDER = dir.path() + "/other";
  }
  KEEPRECORDING(slot, "words");
  EXPECT_EQ(hex_bytes(slurp_file(dir.path() + "/kept/rec9.wav").substr(44)), "0100feff0300");
  EXPECT_EQ(slurp_file(dir.path() + "/kept/rec9.txt"), "words");
  struct stat st {};
  ASSERT_EQ(::stat((dir.path() + "/kept/rec9.wav").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VS().KEEPFOLDER.clear();
  EXPECT_FALSE(RESERVEKEPTSLOT().keep);
  EXPECT_EQ(VS().KEPTNAME, "");
}

// 1.5 s of samples: 44 + 48,000 bytes, size field 48,036.
TEST(KeptRecordings, HeaderSizes) {
  const std::string wav = kept_wav_bytes(std::vector<int16_t>(24000, 5));
  ASSERT_EQ(wav.size(), 48044u);
  EXPECT_EQ(hex_bytes(wav.substr(4, 4)), "a4bb0000");
  EXPECT_EQ(hex_bytes(wav.substr(40, 4)), "80bb0000");
}

// A link at the file or at its temporary name is replaced; its target stays as it was.
TEST(KeptRecordings, LinksAreNotFollowed) {
  TempDir dir;
  const std::string victim = dir.path() + "/victim";
  write_file(victim, "untouched");
  const std::string file = dir.path() + "/rec1.wav";
  ASSERT_EQ(::symlink(victim.c_str(), file.c_str()), 0);
  ASSERT_EQ(::symlink(victim.c_str(), (file + ".tmp").c_str()), 0);
  WRITEFILEBYTES(file, "new bytes");
  EXPECT_EQ(slurp_file(victim), "untouched");
  struct stat st {};
  ASSERT_EQ(::lstat(file.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(slurp_file(file), "new bytes");
  EXPECT_NE(::lstat((file + ".tmp").c_str(), &st), 0);
}

// One recording and ten REDOs: eleven kept recordings, the eleventh in rec0 again.
TEST(KeptRecordings, SlotsCycle) {
  const SpeechCase c("text=again\n");
  std::vector<int16_t> loud(16000 * 30);
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = static_cast<int16_t>(i % 2 ? 9000 : -9000);
  c.microphone(loud);
  std::string body = "VOICE KEEP," + c.path("kept") + "\n" + c.load() +
                     "WAIT 1\nVOICE START\nWAIT 1\nVOICE STOP\n"
                     "WAIT EVENT,5\n%E = @EVENT()\nWAIT EVENT,5\n%E = @EVENT()\nWAIT EVENT,5\n%E = @EVENT()\n"
                     "WAIT EVENT,20\n"
                     "WRITELINE CONSOLE,@EVENT()|@VOICE(KEPT)\n";
  for (int i = 0; i < 10; ++i) {
    body += "VOICE REDO\nWAIT EVENT,20\nWRITELINE CONSOLE,@EVENT()|@VOICE(KEPT)\n";
  }
  const ScriptRun r = c.run(body);
  std::string expected = "VOICEREADY\r\n";
  for (int i = 0; i < 11; ++i) expected += "VOICEDONE|rec" + std::to_string(i % 10) + "\r\n";
  EXPECT_EQ(r.out, expected) << r.err;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(slurp_file(c.path("kept/rec" + std::to_string(i) + ".txt")), "again") << i;
  }
}

}  // namespace
}  // namespace zrn::test
