// The lexicon correction of a finished talk-mode recognition, fed with the engine's tokens.
#pragma once

#include <cstdint>
#include <string>

#include "ext-speech/engine/engine_binding.h"

namespace zrn::voice {

// Returns the corrected text and sets `fixed` to the number of corrections; the text stays
// when the lexicon is empty, the engine reports no tokens, or its tokens do not spell the text.
std::string CORRECTRECOGNISED(const TEngineFn& f, whisper_context* ctx, const std::string& text,
                              int32_t& fixed);

}  // namespace zrn::voice
