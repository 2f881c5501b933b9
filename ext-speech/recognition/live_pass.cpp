// Live passes. A pass holds ENGINELOCK for the recognition only and merges under STATELOCK
// afterwards; the generation is tested under each lock, because a new recording, a stop or a
// cancel can come while the engine works (the abort check then stops it early).
#include "ext-speech/recognition/live_pass.h"

#include <algorithm>
#include <mutex>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/recognition/final_recognition.h"
#include "ext-speech/text/word_align.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Both limits count UTF-16 units, not bytes. A longer tail is cut to its last 24 units, and a
// blank at index 0 to 12 of those moves the start on to the word after it.
constexpr size_t kTailUnits = 24;
constexpr size_t kTailBlankWithin = 13;

std::string joined(const std::vector<std::string>& words, size_t from = 0) {
  std::string out;
  for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
  return out;
}

// The clamp makes a k past the end give an empty list instead of an iterator beyond it.
std::vector<std::string> words_from(const std::vector<std::string>& words, size_t k) {
  return {words.begin() + static_cast<std::ptrdiff_t>(std::min(k, words.size())), words.end()};
}

std::u16string folded(const std::string& word) { return FOLDWORD(UTF16OF(word)); }

bool ends_with_word_char(const std::string& word) {
  const std::u16string units = UTF16OF(word);
  return !units.empty() && ISWORDCHAR(units.back());
}

// Closes a segment. Stable words keep the wording they already have, and the pass adds only what
// lies beyond them: with "we go" stable and a pass of "we go home now", k is 2 and "home now" is
// appended. The whole list then moves into CONFIRMEDTEXT, and the history is dropped because its
// passes belong to the closed segment. An empty pass still confirms the words that were stable.
void merge_segment_end(VoiceState& s, const std::vector<std::string>& words) {
  const size_t k = ALIGNWORDS(s.STABLEWORDS, words).k;
  s.STABLEWORDS.insert(s.STABLEWORDS.end(), words.begin() + static_cast<std::ptrdiff_t>(k), words.end());
  std::vector<std::string> confirmed = SPLITWORDS(s.CONFIRMEDTEXT);
  confirmed.insert(confirmed.end(), s.STABLEWORDS.begin(), s.STABLEWORDS.end());
  s.CONFIRMEDTEXT = joined(confirmed);
  s.STABLEWORDS.clear();
  s.PASSHISTORY.clear();
  s.UNSTABLETEXT.clear();
}

// Makes words stable once the last AGREEPASSES passes agree on them. Until that many passes have
// come, only UNSTABLETEXT changes.
void merge_partial(VoiceState& s, const std::vector<std::string>& words) {
  s.PASSHISTORY.push_back(words);
  // A setting below 1 counts as 1: the newest pass is then enough by itself, still without its
  // last word.
  const size_t agree = static_cast<size_t>(std::max(s.AGREEPASSES, 1));
  while (s.PASSHISTORY.size() > agree) s.PASSHISTORY.erase(s.PASSHISTORY.begin());
  if (s.PASSHISTORY.size() == agree) {
    std::vector<std::vector<std::string>> tails;
    // Each pass is aligned by itself, since two passes can word the stable part differently and so
    // go beyond it at different positions.
    for (const auto& pass : s.PASSHISTORY) tails.push_back(words_from(pass, ALIGNWORDS(s.STABLEWORDS, pass).k));
    size_t shortest = tails.front().size();
    for (const auto& t : tails) shortest = std::min(shortest, t.size());
    // The last word of the shortest tail may still be cut off mid-word: it never becomes stable.
    size_t j = 0;
    // With tails "we go home now" and "we go ho" the shortest has 3 words, so j stops at 2 and "we
    // go" can become stable. Testing j + 1 also covers an empty tail, where shortest - 1 would
    // wrap around.
    while (j + 1 < shortest &&
           std::all_of(tails.begin(), tails.end(), [&](const auto& t) { return t[j] == tails.front()[j]; })) {
      ++j;
    }
    // Words that may open a replacement phrase are held back one at a time. If "new york" is such
    // a phrase and "in new" was agreed, j drops from 2 to 1 and "new" waits for a later pass.
    const auto lexicon = LEXICONCOPY();
    auto with = [&](size_t n) {
      std::vector<std::string> w = s.STABLEWORDS;
      w.insert(w.end(), tails.front().begin(), tails.front().begin() + static_cast<std::ptrdiff_t>(n));
      return w;
    };
    while (j > 0 && PHRASEPENDING(with(j), lexicon->LEXWRONG)) --j;
    s.STABLEWORDS = with(j);
  }
  // Aligned again, because STABLEWORDS may have grown above. Words that just became stable must
  // not show up a second time as unstable.
  s.UNSTABLETEXT = joined(words, ALIGNWORDS(s.STABLEWORDS, words).k);
}

// Takes back the ownership that STARTLIVEPASS released into the raw thread argument.
void pass_thread(void* argument) {
  LIVEPASSTHREAD(std::unique_ptr<TLivePass>(static_cast<TLivePass*>(argument)));
}

}  // namespace

// Compares the end of `words` with the beginnings of the phrases. A last word that ends in
// something other than a word character, such as a full stop, cannot go on into a phrase, so
// nothing is pending then.
bool PHRASEPENDING(const std::vector<std::string>& words, const std::vector<std::u16string>& phrases) {
  if (words.empty() || !ends_with_word_char(words.back())) return false;
  std::vector<std::vector<std::u16string>> split_phrases;
  size_t longest = 0;
  for (const std::u16string& phrase : phrases) {
    std::vector<std::u16string> parts;
    // The split is at single blanks. When none is left, find gives npos, which the clamp turns
    // into the phrase's size; `at` then becomes size + 1 and ends the loop.
    for (size_t at = 0; at <= phrase.size();) {
      const size_t blank = std::min(phrase.find(u' ', at), phrase.size());
      parts.push_back(phrase.substr(at, blank - at));
      at = blank + 1;
    }
    longest = std::max(longest, parts.size());
    split_phrases.push_back(std::move(parts));
  }
  // The last words, folded once; a word that is not the last one must end with a letter or
  // digit to go on into a phrase.
  const size_t tail = std::min(words.size(), longest > 0 ? longest - 1 : 0);
  std::vector<std::u16string> last(tail);
  std::vector<bool> joins(tail);
  for (size_t i = 0; i < tail; ++i) {
    const std::string& word = words[words.size() - tail + i];
    last[i] = folded(word);
    joins[i] = ends_with_word_char(word);
  }
  for (const auto& parts : split_phrases) {
    // q is the number of opening parts tested and stays below the phrase's length, since a phrase
    // that is already complete has nothing to wait for. For a phrase of three parts the last word
    // is tried against the first part, then the last two words against the first two.
    for (size_t q = 1; q < parts.size() && q <= tail; ++q) {
      bool opens = true;
      for (size_t i = 0; i < q && opens; ++i) {
        const size_t at = tail - q + i;
        // An empty folded word never matches, so an empty phrase part cannot open a phrase. The
        // last word needs no joins test here because the first line of the function made it.
        opens = !last[at].empty() && last[at] == parts[i] && (i + 1 == q || joins[at]);
      }
      if (opens) return true;
    }
  }
  return false;
}

// Compares folded words and needs four in a row of either kind. One word said four times brings
// run to 4. Two words in turn need six words: in "a b a b a b" the alternation count starts at the
// third word and reaches 4 at the sixth.
bool REPEATING(const std::string& text) {
  const std::vector<std::string> words = SPLITWORDS(text);
  if (words.size() < 2) return false;
  std::vector<std::u16string> f;
  for (const std::string& w : words) f.push_back(folded(w));
  int run = 1;
  int alternation = 0;
  for (size_t t = 1; t < f.size(); ++t) {
    run = f[t] == f[t - 1] ? run + 1 : 1;
    if (t >= 2) alternation = f[t] == f[t - 2] ? alternation + 1 : 0;
    if (run >= 4 || alternation >= 4) return true;
  }
  return false;
}

void MERGEPASS(const TLivePass& request, const std::string& text) {
  VoiceState& s = VS();
  const std::vector<std::string> words = SPLITWORDS(text);
  if (request.SegmentEnd) {
    merge_segment_end(s, words);
  } else {
    merge_partial(s, words);
  }
  const std::string stable = joined(s.STABLEWORDS);
  // The joining blank is added only when both parts have text, so STABLETEXT neither begins nor
  // ends with a stray one.
  s.STABLETEXT = s.CONFIRMEDTEXT + (!s.CONFIRMEDTEXT.empty() && !stable.empty() ? " " : "") + stable;
}

// Falls back to the stable text when there is no unstable one. The ellipsis comes on top of the 24
// units, so a cut tail can have 25.
std::string LIVETAIL() {
  const VoiceState& s = VS();
  std::u16string tail = UTF16OF(s.UNSTABLETEXT.empty() ? s.STABLETEXT : s.UNSTABLETEXT);
  if (tail.size() <= kTailUnits) return UTF8OF(tail);
  size_t start = tail.size() - kTailUnits;
  // Never begin with the second half of a surrogate pair.
  if (tail[start] >= 0xDC00 && tail[start] <= 0xDFFF) ++start;
  tail.erase(0, start);
  const size_t blank = tail.find(u' ');
  if (blank != std::u16string::npos && blank < kTailBlankWithin) tail.erase(0, blank + 1);
  return UTF8OF(u"\u2026" + tail);
}

// Ownership passes through the raw pointer: a non-zero THREADCREATE result means the new thread
// frees the request. On failure it is freed here, and the flag is cleared because no thread will
// run to clear it.
void STARTLIVEPASS(std::unique_ptr<TLivePass> request) {
  uint32_t id = 0;
  TLivePass* raw = request.release();
  if (THREADCREATE(pass_thread, raw, id) != 0) return;
  delete raw;
  StateGuard lock(STATELOCK());
  VS().PASSRUNNING = false;
}

void LIVEPASSTHREAD(std::unique_ptr<TLivePass> request) {
  const int64_t start = TICKS();
  TLivePass& pass = *request;
  std::string text;
  bool valid = false;
  try {
    // Trimming comes before padding, since the added zeros are there to keep the length at the
    // minimum. Both work on the pass's own samples and need no lock.
    const bool no_speech = !TRIMSILENCE(pass.Samples);
    PADSHORT(pass.Samples);
    // Held to the end of the try block, so it is released before STATELOCK is taken for the merge.
    // The short STATELOCK below is taken inside it.
    std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
    const EngineState& e = ENGINE();
    {
      StateGuard lock(STATELOCK());
      // When a live model path is set, a missing LIVECONTEXT drops the pass.
      valid = pass.Generation == VS().LIVEGEN && e.MAINCONTEXT != nullptr &&
              (VS().LIVEMODELPATH.empty() || e.LIVECONTEXT != nullptr);
    }
    if (valid) {
      const RecognitionResult r = RECOGNIZE(pass.Samples, no_speech, true, pass.Generation);
      valid = !r.failed;
      text = r.text;
    }
    if (valid && REPEATING(text)) {
      LOGLINE("[Sonvex] pass " + decimal(pass.EndMs) + " ms: the engine repeats itself, nothing typed\r\n");
      // A segment end must still close its segment; the main model's text is kept for it, as the
      // final recognition would not hear those samples again.
      if (!pass.SegmentEnd) valid = false;
      else if (e.LIVECONTEXT != nullptr) text.clear();
    }
  } catch (...) {
    // An exception counts as a failed pass. Control must still reach the block below, which clears
    // PASSRUNNING.
    valid = false;
  }
  const int64_t cost = TICKS() - start;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    // Tested again because the generation may have moved on during recognition. Stopping does not
    // change it at once: FINISHRECORDING, CANCELRECORDING and RESETLIVESTATE do, and a late result
    // is then thrown away.
    valid = valid && pass.Generation == s.LIVEGEN && s.LIVEON;
    if (valid) {
      MERGEPASS(pass, text);
      ++s.PASSCOUNT;
      s.PASSMS = pass.EndMs;
      s.PASSCOST = cost;
      if (pass.SegmentEnd) {
        // The next segment begins at the cut, and scanning resumes there with a fresh peak.
        s.SEGSTART = pass.Cut;
        s.CUTPOS = 0;
        s.SEGPEAK = 0;
        s.SCANPOS = pass.Cut;
        s.NEXTPASSAT = s.LIVEINTERVAL * 16;  // samples per interval
      }
    }
    // Cleared for dropped passes too, not only for merged ones.
    s.PASSRUNNING = false;
  }
  if (!valid) return;
  LOGLINE("[Sonvex] pass " + decimal(pass.EndMs) + " ms, " + decimal(cost) + " ms" +
          (pass.SegmentEnd ? " (end of a part)" : "") + ": " + text + "\r\n");
  POSTEVENT("VOICEPARTIAL");
}

}  // namespace zrn::voice
