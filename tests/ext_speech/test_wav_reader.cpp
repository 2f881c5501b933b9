// The WAV reader: channel mean, the linear resampler on exact patterns, 64-bit sample counts,
// the chunk walk (pad bytes, sizes past the end, a short format block) and every error text.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "ext-speech/audio/wav_reader.h"
#include "tests/ext_speech/wav_builder.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

using zrn::voice::DECODEWAV;
using zrn::voice::LOADWAV;

std::vector<float> decode(const std::string& bytes) {
  std::vector<float> out;
  std::string error;
  EXPECT_TRUE(DECODEWAV(bytes, "x.wav", out, error)) << error;
  return out;
}

std::string error_of(const std::string& bytes) {
  std::vector<float> out{1.0f};
  std::string error;
  EXPECT_FALSE(DECODEWAV(bytes, "x.wav", out, error));
  EXPECT_EQ(out, std::vector<float>{1.0f}) << "samples changed on failure";
  return error;
}

// 44.1 kHz stereo: one second gives 16,000 samples, each the mean of its two channels.
TEST(WavReader, StereoMeanAt44100) {
  std::vector<int16_t> frames;
  for (int i = 0; i < 44100; ++i) {
    frames.push_back(1000);
    frames.push_back(-3000);
  }
  const std::vector<float> out = decode(wav16(44100, 2, frames));
  ASSERT_EQ(out.size(), 16000u);
  for (float v : out) ASSERT_EQ(v, static_cast<float>(-1000.0 / 32768.0));
}

// 8 kHz sawtooth: even outputs are the source samples, odd ones lie halfway, the last repeats
// the last source sample.
TEST(WavReader, EightKilohertzSawtoothDoubles) {
  std::vector<int16_t> saw;
  for (int k = 0; k < 800; ++k) saw.push_back(static_cast<int16_t>((k % 16) * 1024 - 8192));
  const std::vector<float> out = decode(wav16(8000, 1, saw));
  ASSERT_EQ(out.size(), 1600u);
  for (size_t k = 0; k < saw.size(); ++k) {
    const float here = saw[k] / 32768.0f;
    ASSERT_FLOAT_EQ(out[2 * k], here) << k;
    const float next = k + 1 < saw.size() ? saw[k + 1] / 32768.0f : here;
    ASSERT_FLOAT_EQ(out[2 * k + 1], here + 0.5f * (next - here)) << k;
  }
}

// Regression: frames x 16,000 overflowed 32 bits for 44.1 kHz files longer than about 3 s.
TEST(WavReader, LongFileCountsIn64Bits) {
  const std::vector<int16_t> samples(44100 * 7, 512);
  const std::vector<float> out = decode(wav16(44100, 1, samples));
  ASSERT_EQ(out.size(), 16000u * 7);
  EXPECT_EQ(out.back(), 512 / 32768.0f);
}

// Chunk walk: {label, file, expected sample count}.
TEST(WavReader, ChunkWalk) {
  const std::string fmt = chunk("fmt ", fmt_body(1, 1, 16000, 16));
  const std::string data = chunk("data", pcm16({100, 200, 300, 400}));
  struct Row {
    const char* label;
    std::string file;
    size_t samples;
  };
  const Row rows[] = {
      {"odd_chunk_skipped_with_pad",
       riff(chunk("LIST", "abc") + std::string(1, '\0') + fmt + data), 4},
      {"fmt_longer_than_16", riff(chunk("fmt ", fmt_body(1, 1, 16000, 16) + "xx") + data), 4},
      {"data_size_past_the_end", riff(fmt + chunk("data", pcm16({1, 2, 3}), 1000)), 3},
      {"partial_frame_ignored", riff(chunk("fmt ", fmt_body(1, 2, 16000, 16)) +
                                     chunk("data", pcm16({1, 2, 3}))), 1},
  };
  for (const Row& row : rows) EXPECT_EQ(decode(row.file).size(), row.samples) << row.label;
}

// Every error text: {label, file, text}.
TEST(WavReader, ErrorTexts) {
  const std::string fmt = chunk("fmt ", fmt_body(1, 1, 16000, 16));
  const std::string data = chunk("data", pcm16(std::vector<int16_t>(20, 7)));
  std::string no_r = wav16(16000, 1, std::vector<int16_t>(20, 7));
  no_r[0] = 'X';
  std::string no_w = no_r;
  no_w[0] = 'R';
  no_w[8] = 'X';
  struct Row {
    const char* label;
    std::string file;
    const char* text;
  };
  const Row rows[] = {
      {"too_short", riff(fmt).substr(0, 43), "Not a WAV file: x.wav"},
      {"no_R", no_r, "Not a WAV file: x.wav"},
      {"no_W", no_w, "Not a WAV file: x.wav"},
      {"float_tag_3", riff(chunk("fmt ", fmt_body(3, 1, 16000, 32)) + data),
       "WAV: only PCM is read"},
      {"24_bit", riff(chunk("fmt ", fmt_body(1, 1, 16000, 24)) + data),
       "WAV: only 16-bit PCM is read"},
      {"rate_below_1000", riff(chunk("fmt ", fmt_body(1, 1, 999, 16)) + data),
       "WAV: only 16-bit PCM is read"},
      {"data_before_fmt", riff(data + fmt), "WAV: only 16-bit PCM is read"},
      {"fmt_shorter_than_16", riff(chunk("fmt ", fmt_body(1, 1, 16000, 16).substr(0, 14)) +
                                   data), "WAV: only 16-bit PCM is read"},
      {"no_data", riff(fmt + chunk("LIST", std::string(40, 'x'))), "WAV: no sound in x.wav"},
      // Regression: a size near 2^32 wrapped the 32-bit position back into the file, for ever.
      {"size_wraps", riff(fmt + chunk("junk", std::string(40, 'x'), 0xFFFFFFF8u) + data),
       "WAV: no sound in x.wav"},
      {"chunk_past_the_end", riff(fmt + chunk("junk", std::string(40, 'x'), 1000) + data),
       "WAV: no sound in x.wav"},
  };
  for (const Row& row : rows) EXPECT_EQ(error_of(row.file), row.text) << row.label;
}

// From disk: a missing file, a good one, and a file of 2 GiB (sparse), refused without reading.
TEST(WavReader, Files) {
  TempDir dir;
  std::vector<float> out;
  std::string error;
  EXPECT_FALSE(LOADWAV(dir.path() + "/missing.wav", out, error));
  EXPECT_EQ(error, "File not found: " + dir.path() + "/missing.wav");

  write_file(dir.path() + "/one.wav", wav16(16000, 1, {16384, -16384}));
  ASSERT_TRUE(LOADWAV(dir.path() + "/one.wav", out, error)) << error;
  EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f}));

  const std::string big = dir.path() + "/big.wav";
  write_file(big, wav16(16000, 1, {1, 2}));
  ASSERT_EQ(::truncate(big.c_str(), 0x80000000ll), 0);
  EXPECT_FALSE(LOADWAV(big, out, error));
  EXPECT_EQ(error, "Not a WAV file: " + big);
  EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f}));
}

}  // namespace
}  // namespace zrn::test
