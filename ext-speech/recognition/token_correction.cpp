// The engine's tokens give each byte of the text a probability and mark where tokens start;
// that is what tells an unsure, oddly split word from a confident one.
#include "ext-speech/recognition/token_correction.h"

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {

// Builds three parallel sequences, one entry per byte: the token text, the token's probability and
// a mark where a word piece starts. CORRECTTEXT relies on their matching lengths.
std::string CORRECTRECOGNISED(const TEngineFn& f, whisper_context* ctx, const std::string& text,
                              int32_t& fixed) {
  fixed = 0;
  const auto lexicon = LEXICONCOPY();
  if (lexicon->empty() || f.full_n_tokens == nullptr) return text;
  std::string tokens;
  std::vector<float> probs;
  std::vector<uint8_t> starts;
  const whisper_token eot = f.token_eot(ctx);
  const int segments = f.full_n_segments(ctx);
  for (int s = 0; s < segments; ++s) {
    const int n = f.full_n_tokens(ctx, s);
    for (int t = 0; t < n; ++t) {
      // Token ids from the end-of-text id upwards are special tokens such as timestamps, not
      // dictated words.
      if (f.full_get_token_id(ctx, s, t) >= eot) continue;
      const char* piece = f.full_get_token_text(ctx, s, t);
      const std::string bytes = piece == nullptr ? std::string() : piece;
      if (bytes.empty()) continue;
      const float p = f.full_get_token_p(ctx, s, t);
      // The mark skips leading blanks: " word" is marked at byte 1. A piece of blanks only is
      // marked at its last byte.
      size_t mark = bytes.find_first_not_of(' ');
      if (mark == std::string::npos) mark = bytes.size() - 1;
      for (size_t k = 0; k < bytes.size(); ++k) {
        probs.push_back(p);
        starts.push_back(k == mark ? 1 : 0);
      }
      tokens += bytes;
    }
  }
  // The probabilities belong to bytes of `tokens`, so a text that differs would get them at wrong
  // positions.
  if (tokens != text) {
    LOGLINE("[Sonvex] lexicon skipped: tokens differ from the text\r\n");
    return text;
  }
  size_t lead = 0;
  while (lead < tokens.size() && tokens[lead] == ' ') ++lead;
  size_t end = tokens.size();
  while (end > lead && tokens[end - 1] == ' ') --end;
  const std::string body = tokens.substr(lead, end - lead);
  // Both lists get the same cut as `body`: the erase drops the leading blanks and the resize the
  // trailing ones.
  probs.erase(probs.begin(), probs.begin() + static_cast<std::ptrdiff_t>(lead));
  starts.erase(starts.begin(), starts.begin() + static_cast<std::ptrdiff_t>(lead));
  probs.resize(body.size());
  starts.resize(body.size());
  const int id = f.full_lang_id(ctx);
  // A negative id means no language is known; CHECKERLANGUAGE then gets an empty code.
  const char* code = id >= 0 ? f.lang_str(id) : nullptr;
  const Correction c =
      CORRECTTEXT(text.substr(lead), body, probs, starts, *lexicon, CHECKERLANGUAGE(code ? code : ""));
  fixed = c.count;
  return c.text;
}

}  // namespace zrn::voice
