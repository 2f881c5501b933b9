// Live dictation: each pass recognises the growing segment again; words that several passes in
// a row agree on become stable, and a segment that ends at a pause is confirmed whole.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zrn::voice {

// A pass asked for by the live segmenter; the pass thread owns and frees it.
struct TLivePass {
  std::vector<float> Samples;
  uint32_t Generation = 0;
  bool SegmentEnd = false;
  int32_t Cut = 0;    // sample position of the cut; 0 for a partial pass
  int32_t EndMs = 0;  // end of Samples, in ms from the recording start
};

// Starts the pass thread (call it with no lock held; PASSRUNNING is already set). When no thread
// can be started, the request is dropped and PASSRUNNING cleared.
void STARTLIVEPASS(std::unique_ptr<TLivePass> request);

// The body of one pass, on its own thread.
void LIVEPASSTHREAD(std::unique_ptr<TLivePass> request);

// With STATELOCK held: the pass's text merged into the stable and unstable texts.
void MERGEPASS(const TLivePass& request, const std::string& text);

// The stable words end with the opening words of a replacement phrase (folded `phrases`), so a
// later pass may still turn them into the phrase's right text.
bool PHRASEPENDING(const std::vector<std::string>& words, const std::vector<std::u16string>& phrases);

// The engine is stuck on one word, or on two in turn.
bool REPEATING(const std::string& text);

// With STATELOCK held: the short tail of the live text for display (the LIVETAIL function).
std::string LIVETAIL();

}  // namespace zrn::voice
