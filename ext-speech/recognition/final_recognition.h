// The final recognition of a dictation: the samples trimmed to the speech and padded to the
// engine's minimum, one engine run with the dictation's settings, and the results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

inline constexpr size_t kMinimumSamples = 17600;  // 1.1 s

// Trims the samples in place to the speech with 300 ms of margin; false (samples unchanged)
// when there is none.
bool TRIMSILENCE(std::vector<float>& samples);
// Zeros added up to kMinimumSamples.
void PADSHORT(std::vector<float>& samples);

struct RecognitionResult {
  std::string text;
  std::string language;
  bool failed = false;  // the engine was not run, gave an error or raised
};
// One engine run; the caller holds ENGINELOCK. `live` and `generation` serve the live passes.
RecognitionResult RECOGNIZE(const std::vector<float>& samples, bool no_speech, bool live,
                            uint32_t generation);

// The engine's audio context for n samples (0: the engine's default).
int32_t audio_context_for(int64_t n, bool main_context, bool on_gpu, const std::string& model);

// Prepares FLOATBUF and starts the final recognition thread.
void STARTFINAL();

}  // namespace zrn::voice
