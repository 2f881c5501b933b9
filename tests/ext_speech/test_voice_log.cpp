// The SONVEX_LOG file: not created while the variable is unset; created with mode 0600 when the
// first line is written, later lines appended byte for byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ext-speech/voice_entry.h"
#include "ext-speech/voice_state.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::voice {
namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string command_block(std::vector<std::string> items) {
  while (items.size() < 9) items.push_back("");
  std::string b;
  for (const std::string& i : items) b += i + '\0';
  return b + '\0';
}

TEST(VoiceLog, CreatedOnFirstLineWithMode0600AndAppended) {
  zrn::test::TempDir dir;
  const std::string log = dir.path() + "/sonvex.log";
  ::unsetenv("SONVEX_LOG");
  voice_init(nullptr, nullptr, nullptr);
  LOGLINE("[Sonvex] not written\r\n");
  struct stat st {};
  EXPECT_NE(::stat(log.c_str(), &st), 0);

  ::setenv("SONVEX_LOG", log.c_str(), 1);
  voice_init(nullptr, nullptr, nullptr);
  EXPECT_NE(::stat(log.c_str(), &st), 0) << "created before its first line";
  const std::string b = command_block({"VOICE", "LIVEMODEL", " /m/live model.bin "});
  EXPECT_EQ(voice_command(b.data()), 0);
  LOGLINE("");
  LOGLINE("engine text\n");
  ASSERT_EQ(::stat(log.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(read_all(log),
            "[Sonvex] live model asked: /m/live model.bin\r\nengine text\n");
  // The same path again starts nothing and logs nothing; an empty one frees and logs.
  EXPECT_EQ(voice_command(b.data()), 0);
  const std::string off = command_block({"VOICE", "LIVEMODEL", ""});
  EXPECT_EQ(voice_command(off.data()), 0);
  EXPECT_EQ(read_all(log),
            "[Sonvex] live model asked: /m/live model.bin\r\nengine text\n"
            "[Sonvex] live model asked: \r\n");
  ::unsetenv("SONVEX_LOG");
}

}  // namespace
}  // namespace zrn::voice
