// Smoke test with the real engine built into bin/: a tiny generated model loads through VOICE
// LOAD (binding, layout check, warm-up), and a recognition of synthetic speech runs through the
// same binding. The recognised text is never checked: the model's weights are made up.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/os/os_system.h"
#include "tests/ext_speech/speech_fixtures.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

const std::string kBin = ZRN_TEST_BIN_DIR;
const std::string kVocab = std::string(ZRN_TEST_WHISPER_WORK) + "/vocab/encoder.json";

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class RealEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(write_tiny_model(kVocab, m_dir.path() + "/ggml-tiny-test.bin", error)) << error;
  }
  std::string model() const { return m_dir.path() + "/ggml-tiny-test.bin"; }
  TempDir m_dir;
};

TEST_F(RealEngine, LoadThroughTheRuntime) {
  RunOptions o;
  o.cwd = kBin;
  o.env = {{"SONVEX_LOG", m_dir.path() + "/sonvex.log"}};
  o.timeout = std::chrono::milliseconds(120000);
  const ScriptRun r = run_script("EXTERNAL zrnspeech70\n"
                                 "VOICE LOAD," + model() + "," + kBin + "\n"
                                 "WAIT EVENT,100\n"
                                 "WRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)|@VOICE(ERROR)|"
                                 "@VOICE(DEVICE)|@VOICE(ENGINE)\n",
                                 o);
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.out, "VOICEREADY|READY||CPU|" + kBin + "/\r\n") << r.err;
  const std::string log = slurp(m_dir.path() + "/sonvex.log");
  EXPECT_NE(log.find("[Sonvex] engine " + kBin + "/\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("[Sonvex] model " + model() + " on CPU\r\n"), std::string::npos) << log;
  // The engine's own log reaches the file unchanged.
  EXPECT_NE(log.find("whisper_"), std::string::npos) << log;
}

// A script that ends while the model is still loading or warming up ends normally, at once too
// (regression: an exit right after LOAD tore the engine's statics down under its loader).
TEST_F(RealEngine, ExitWhileLoading) {
  RunOptions o;
  o.cwd = kBin;
  for (int i = 0; i < 4; ++i) {
    const ScriptRun r = run_script("EXTERNAL zrnspeech70\n"
                                   "VOICE LOAD," + model() + "," + kBin + "\n"
                                   "WAIT 0." + std::to_string(i * 3) + "\n",
                                   o);
    EXPECT_EQ(r.exit_code, 0) << i << r.err;
    EXPECT_EQ(r.signal, 0) << i;
  }
}

TEST_F(RealEngine, RecognitionOfSyntheticSpeech) {
  using namespace zrn::voice;
  const std::vector<float> samples = synthetic_speech(
      "The quick brown fox jumps over the lazy dog.", m_dir.path() + "/speech.wav", 5.0);
  if (samples.empty()) GTEST_SKIP() << "espeak-ng is not installed";
  void* lib = LIBLOAD(kBin + "/libwhisper.so");
  ASSERT_NE(lib, nullptr);
  ENGINE().ENGINEHANDLE = lib;
  ASSERT_TRUE(BINDENGINE(lib));
  ASSERT_TRUE(ENGINEREADY());
  whisper_context_params cp {};
  ASSERT_TRUE(CONTEXTDEFAULTS(cp));
  cp.use_gpu = false;
  whisper_context* ctx = ENGINE().ENGINEFN.init_from_file_with_params(model().c_str(), cp);
  ASSERT_NE(ctx, nullptr);
  whisper_full_params p {};
  ASSERT_TRUE(FULLDEFAULTS(WHISPER_SAMPLING_GREEDY, p));
  EXPECT_STREQ(p.language, "en");
  p.n_threads = ENGINETHREADS();
  p.no_timestamps = true;
  p.print_progress = false;
  p.temperature_inc = 0.0f;
  EXPECT_EQ(ENGINE().ENGINEFN.full(ctx, p, samples.data(), static_cast<int>(samples.size())), 0);
  const int segments = ENGINE().ENGINEFN.full_n_segments(ctx);
  EXPECT_GE(segments, 0);
  for (int i = 0; i < segments; ++i) EXPECT_NE(ENGINE().ENGINEFN.full_get_segment_text(ctx, i), nullptr);
  EXPECT_NE(ENGINE().ENGINEFN.lang_str(ENGINE().ENGINEFN.full_lang_id(ctx)), nullptr);
  ENGINE().ENGINEFN.free(ctx);
}

}  // namespace
}  // namespace zrn::test
