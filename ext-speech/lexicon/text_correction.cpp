// Correction of a recognised text against the lexicon: replacement phrases first, then words
// heard with low confidence, split into unusual tokens and unknown to the spell checker.
#include <algorithm>
#include <limits>
#include <memory>

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/lexicon/lexicon_index.h"
#include "ext-speech/os/os_text.h"

namespace zrn::voice {
namespace {

// Prefix, Core and Suffix joined give the word back. Spelled is -1 until the spell checker has
// been asked, then 0 or 1.
struct TCorrWord {
  std::u16string Prefix, Core, Suffix;
  float MinProb = 1.0f;
  int32_t Tokens = 0;
  int8_t Spelled = -1;
};

bool is_apostrophe(char16_t c) { return c == u'\'' || c == u'\u2019'; }

// Bytes of the character a lead byte opens; engines cut characters between tokens, so a
// character never runs past the bytes that remain, and a stray continuation byte stands alone.
size_t char_length(unsigned char lead, size_t remaining) {
  size_t n = 1;
  if (lead >= 0xC0 && lead <= 0xDF) n = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) n = 3;
  else if (lead >= 0xF0 && lead <= 0xF7) n = 4;
  return std::min(n, remaining);
}

// Splits off the marks around a word, then a short elided beginning: "(l'hôtel)," becomes prefix
// "(l'", core "hôtel" and suffix "),". A word without letters or digits lands whole in Prefix and
// keeps an empty core.
TCorrWord split_word(const std::string& utf8, float min_prob, int32_t tokens) {
  TCorrWord w;
  w.MinProb = min_prob;
  w.Tokens = tokens;
  const std::u16string s = UTF16OF(utf8);
  size_t first = 0;
  while (first < s.size() && !ISWORDCHAR(s[first])) ++first;
  size_t last = s.size();
  while (last > first && !ISWORDCHAR(s[last - 1])) --last;
  w.Prefix = s.substr(0, first);
  w.Core = s.substr(first, last - first);
  w.Suffix = s.substr(last);
  // Only the first five characters are searched, and never the last one, so the core cannot become
  // empty. "aujourd'hui" has its apostrophe further on and stays whole.
  const size_t look = w.Core.empty() ? 0 : std::min<size_t>(w.Core.size() - 1, 5);
  for (size_t k = 0; k < look; ++k) {
    if (!is_apostrophe(w.Core[k])) continue;
    w.Prefix += w.Core.substr(0, k + 1);
    w.Core.erase(0, k + 1);
    break;
  }
  return w;
}

std::vector<TCorrWord> words_of(const std::string& tokens, const std::vector<float>& probs,
                                const std::vector<uint8_t>& starts) {
  std::vector<TCorrWord> words;
  std::string current;
  float min_prob = 1.0f;
  int32_t count = 0;
  auto close = [&] {
    if (!current.empty()) words.push_back(split_word(current, min_prob, count));
    current.clear();
    min_prob = 1.0f;
    count = 0;
  };
  for (size_t at = 0; at < tokens.size();) {
    const size_t n = char_length(static_cast<unsigned char>(tokens[at]), tokens.size() - at);
    if (tokens[at] == ' ') {
      close();
    } else {
      const bool marked = at < starts.size() && starts[at] != 0;
      if (at < probs.size()) min_prob = std::min(min_prob, probs[at]);
      // A token often begins with its blank, so the mark sits on the blank and not on the word's
      // first letter. Counting that letter regardless makes " Zy" and "ron" two tokens, and a word
      // has at least one.
      if (marked || current.empty()) ++count;
      current.append(tokens, at, n);
    }
    at += n;
  }
  close();
  return words;
}

bool sentence_start(const std::vector<TCorrWord>& words, size_t i) {
  if (i == 0) return true;
  const std::u16string& s = words[i - 1].Suffix;
  return !s.empty() && (s.back() == u'.' || s.back() == u'!' || s.back() == u'?');
}

// Raises the first letter only where the heard word was capitalised by its place at the start of a
// sentence; elsewhere the table's own spelling stands.
std::u16string MATCHCASE(std::u16string replacement, char16_t heard,
                         const std::vector<TCorrWord>& words, size_t i) {
  const bool heard_upper = ISLETTERCHAR(heard) && CASEMAP(heard, false) != heard;
  if (!replacement.empty() && heard_upper && sentence_start(words, i))
    replacement[0] = CASEMAP(replacement[0], true);
  return replacement;
}

// Words i..i+n-1 can stand as one span: each has a core, only the first a prefix, only the
// last a suffix.
bool span_fits(const std::vector<TCorrWord>& words, size_t i, size_t n) {
  if (i + n > words.size()) return false;
  for (size_t j = i; j < i + n; ++j) {
    if (words[j].Core.empty()) return false;
    if (j > i && !words[j].Prefix.empty()) return false;
    if (j + 1 < i + n && !words[j].Suffix.empty()) return false;
  }
  return true;
}

size_t count_of(const std::u16string& s, char16_t a, char16_t b = 0) {
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [&](char16_t c) { return c == a || (b && c == b); }));
}

std::u16string lowered(std::u16string s) {
  LOWERCHARS(s.data(), s.size());
  return s;
}

size_t gap(size_t a, size_t b) { return a > b ? a - b : b - a; }

// Walks the words from left to right. phrase_at and word_at take the words from i on, emit one
// group and return how many words it used; phrase_at returns 0 and emits nothing when no phrase
// fits. The words, tables and index are held by reference and must outlive it.
struct Corrector {
  std::vector<TCorrWord>& words;
  const LexiconTables& lex;
  const LexiconIndex& index;
  const std::string& language;
  std::u16string out;
  int32_t count = 0;
  size_t count_groups = 0;
  std::vector<uint32_t> reach;

  // In table order, every entry a split candidate can score against: one edit away in its key
  // or its phonetic key, or (only for a plain span of no more words than the entry has, heard
  // unsure) a long key within its tolerance whose phonetic key begins alike.
  const std::vector<uint32_t>& reachable(const std::u16string& candidate, const std::u16string& cand_phon,
                                         bool plain, size_t k, float min_prob) {
    // The buffer is reused, so the returned reference holds its entries only until the next call.
    reach.clear();
    index.near_keys.near(candidate, reach);
    index.near_phon.near(cand_phon, reach);
    const auto longer = cand_phon.empty() ? index.long_by_phon_first.end()
                                          : index.long_by_phon_first.find(cand_phon[0]);
    // These conditions mirror the ones in word_at, where two or more edits score only for a plain
    // span below 0.6 with no more parts than the entry. Loosening those without these would lose
    // matches.
    if (plain && min_prob < 0.6f && longer != index.long_by_phon_first.end() &&
        longer->second.most_parts >= k) {
      const uint64_t cand_units = UNITMASK(candidate), cand_phon_units = UNITMASK(cand_phon);
      for (const uint32_t e : longer->second.entries) {
        if (index.parts[e] < k) continue;
        const size_t t = TOLERANCE(lex.LEXKEYS[e].size());
        // The length difference and UNITBOUND are both lower bounds of the distance, so an entry
        // dropped here could not have come within its tolerance.
        const bool key_within = gap(lex.LEXKEYS[e].size(), candidate.size()) <= t &&
                                UNITBOUND(index.key_units[e], cand_units) <= t;
        const bool phon_within = gap(index.phon[e].size(), cand_phon.size()) <= t &&
                                 UNITBOUND(index.phon_units[e], cand_phon_units) <= t;
        if (key_within || phon_within) reach.push_back(e);
      }
    }
    // Table order matters because word_at keeps the first of equally good entries.
    std::sort(reach.begin(), reach.end());
    reach.erase(std::unique(reach.begin(), reach.end()), reach.end());
    return reach;
  }

  const std::vector<uint32_t>& exact(const std::u16string& candidate) const {
    static const std::vector<uint32_t> kNone;
    const auto same_key = index.by_key.find(candidate);
    return same_key == index.by_key.end() ? kNone : same_key->second;
  }

  void emit(const std::u16string& group) {
    // Groups are counted rather than testing `out`, since a replacement with nothing on its right
    // side can emit an empty group.
    if (count_groups > 0) out += u' ';
    out += group;
    ++count_groups;
  }

  // The longest phrase wins, and the earlier line among equally long ones. With "get hub" and "get
  // hub actions" both in the table, heard "get hub actions" takes the second.
  size_t phrase_at(size_t i) {
    size_t best_m = 0, best = 0;
    for (size_t r = 0; r < lex.LEXWRONG.size(); ++r) {
      // add_line joins the folded words with single blanks, so blanks plus one is the number of
      // words.
      const size_t m = count_of(lex.LEXWRONG[r], u' ') + 1;
      if (m <= best_m || !span_fits(words, i, m)) continue;
      std::u16string joined;
      for (size_t j = i; j < i + m; ++j) joined += (j > i ? u" " : u"") + FOLDWORD(words[j].Core);
      if (joined == lex.LEXWRONG[r]) { best_m = m; best = r; }
    }
    if (best_m == 0) return 0;
    emit(words[i].Prefix + MATCHCASE(lex.LEXRIGHT[best], words[i].Core[0], words, i) +
         words[i + best_m - 1].Suffix);
    ++count;
    return best_m;
  }

  // Answers are kept in Spelled because a word can be part of several spans and is compared with
  // many entries. With an empty language SPELLINGOK is false, so no word counts as known.
  bool all_spelled(size_t i, size_t n) {
    bool all = true;
    for (size_t j = i; j < i + n; ++j) {
      if (words[j].Spelled < 0) words[j].Spelled = SPELLINGOK(language, words[j].Core) ? 1 : 0;
      if (words[j].Spelled == 0) all = false;
    }
    return all;
  }

  // Tries spans of one to three words against the entries and replaces the span with the best one.
  // Score 0 is an equal key, 1 an equal phonetic key, and otherwise the smaller distance plus one;
  // the lowest wins.
  size_t word_at(size_t i) {
    const TCorrWord& first = words[i];
    std::u16string elision, rest = first.Prefix;
    // Takes the elided letters back out of the prefix: "(l'" gives elision "l" and rest "(". A
    // lone apostrophe gives an empty elision, and then no second variant is tried.
    if (!rest.empty() && is_apostrophe(rest.back())) {
      size_t from = rest.size() - 1;
      while (from > 0 && ISLETTERCHAR(rest[from - 1])) --from;
      elision = rest.substr(from, rest.size() - 1 - from);
      rest.erase(from);
    }
    size_t best_score = std::numeric_limits<size_t>::max(), best_entry = 0, best_n = 0;
    int best_variant = 0;
    for (size_t n = 1; n <= 3; ++n) {
      // A span that does not fit cannot fit when made longer either, so the search ends here.
      if (!span_fits(words, i, n)) break;
      std::u16string cores;
      int32_t tokens = 0;
      float min_prob = 1.0f;
      size_t hyphens = 0;
      for (size_t j = i; j < i + n; ++j) {
        cores += words[j].Core;
        tokens += words[j].Tokens;
        min_prob = std::min(min_prob, words[j].MinProb);
      }
      if (n >= 2) hyphens = count_of(cores, u'-');
      for (int variant = 0; variant <= (n == 1 && !elision.empty() ? 1 : 0); ++variant) {
        // Variant 1 puts the elision back for names that contain it: "l" and "oreal" give
        // "loreal", the key of "L'Oreal".
        const std::u16string candidate = FOLDWORD(variant == 1 ? elision + cores : cores);
        const std::u16string cand_phon = PHONETICKEY(candidate);
        // A span of no more tokens than words can only match a key exactly.
        const bool split = tokens > static_cast<int32_t>(n);
        const size_t k = n + hyphens;
        const std::vector<uint32_t>& visit =
            split ? reachable(candidate, cand_phon, variant == 0, k, min_prob) : exact(candidate);
        for (const uint32_t e : visit) {
          const std::u16string& key = lex.LEXKEYS[e];
          const std::u16string& written = lex.LEXWORDS[e];
          const std::u16string& phon = index.phon[e];
          const size_t t = TOLERANCE(key.size());
          // Both distances are at least these differences, so the entry is out only when both
          // exceed the tolerance.
          if (gap(key.size(), candidate.size()) > t && gap(phon.size(), cand_phon.size()) > t) continue;
          const size_t w = index.parts[e];
          // A span may have one word more than the entry, so "git hub" can become "GitHub", but
          // three words cannot.
          if (n > w + 1) continue;
          // Past the tolerance only a phonetic key equal to the entry's can still score, so
          // both distances stop counting there.
          const size_t p = split ? EDITDISTANCEWITHIN(cand_phon, phon, t) : 0;
          // Without a split the entry came from exact(), so its key is equal and both distances
          // are 0 without measuring.
          const size_t d = split ? EDITDISTANCEWITHIN(candidate, key, t) : 0;
          if (split && d > t && p > t) continue;
          size_t score = 0;
          if (d == 0) {
            // The word already stands as the lexicon has it, so longer spans are not tried. Case
            // alone is no reason to change "paris" for "Paris", but "iphone" is still replaced by
            // "iPhone".
            if (n == 1 && variant == 0 &&
                (first.Core == written || (lowered(first.Core) == lowered(written) && !SPECIALCASE(written))))
              return unchanged(i);
            // Words heard this surely are not joined into a single-word entry, even though their
            // letters match its key.
            if (n >= 2 && !lex.LEXMULTI[e] && min_prob >= 0.85f) continue;
          } else {
            // From here on the match is only similar, so a span made wholly of known words is left
            // alone.
            if (all_spelled(i, n)) continue;
            if (p == 0 && k <= w && (key.size() >= 8 || (key.size() >= 7 && min_prob < 0.9f))) {
              score = 1;
            } else {
              const size_t m = std::min(d, p);
              // An elided variant, or a span with more parts than the entry, has to be within one
              // edit of a key of at least nine units.
              if ((variant == 1 || k > w) && (m > 1 || key.size() < 9)) continue;
              if (m > t || key.size() < 5) continue;
              // From 0.6 up, a similar match needs a long key and a single edit; two or more edits
              // are accepted only for words heard less surely.
              if (min_prob >= 0.6f && !(m <= 1 && key.size() >= 10)) continue;
              if (m >= 2 && (cand_phon.empty() || phon.empty() || cand_phon[0] != phon[0])) continue;
              // Heard "Cubernetis" against "Kubernetes": the keys differ in two units, the
              // phonetic keys in one, as 'c' became 'k'. So m is 1 and the score 2, and with ten
              // units it passes even above 0.6.
              score = m + 1;
            }
          }
          // Among equal keys the longer span wins, so "git hub" is preferred to an entry for
          // "git". Other ties keep the first found: the shorter span, then the plain variant, then
          // the earlier entry.
          if (score < best_score || (score == 0 && best_score == 0 && n > best_n)) {
            best_score = score;
            best_entry = e;
            best_n = n;
            best_variant = variant;
          }
        }
      }
    }
    if (best_n == 0) return unchanged(i);
    const std::u16string& written = lex.LEXWORDS[best_entry];
    const TCorrWord& last = words[i + best_n - 1];
    if (best_variant == 1) {
      // The written form already holds the elided letters, so `rest` takes the place of the whole
      // prefix.
      emit(rest + MATCHCASE(written, elision[0], words, i) + last.Suffix);
      ++count;
    } else {
      emit(first.Prefix + MATCHCASE(written, first.Core[0], words, i) + last.Suffix);
      std::u16string spaced;
      for (size_t j = i; j < i + best_n; ++j) spaced += (j > i ? u" " : u"") + words[j].Core;
      // A span that already read like the entry is emitted but not counted as a correction.
      if (spaced != written) ++count;
    }
    return best_n;
  }

  size_t unchanged(size_t i) {
    emit(words[i].Prefix + words[i].Core + words[i].Suffix);
    return 1;
  }
};

}  // namespace

// Without a lexicon or tokens the text comes back untouched. Otherwise the result is rebuilt from
// `tokens`, its words joined by single blanks.
Correction CORRECTTEXT(const std::string& text, const std::string& tokens,
                       const std::vector<float>& probabilities, const std::vector<uint8_t>& starts,
                       const LexiconTables& lexicon, const std::string& language) {
  Correction result{text, 0};
  if (lexicon.empty() || tokens.empty()) return result;
  std::vector<TCorrWord> words = words_of(tokens, probabilities, starts);
  // This copy keeps the index alive for the Corrector, which holds only a reference, also when it
  // is built here for tables that came without one.
  std::shared_ptr<const LexiconIndex> index = lexicon.index;
  if (!index) index = std::make_shared<const LexiconIndex>(BUILDLEXICONINDEX(lexicon.LEXKEYS, lexicon.LEXWORDS));
  Corrector c{words, lexicon, *index, language, {}, 0, 0, {}};
  // Phrases go first, so a replacement beats a word match at the same place. word_at returns at
  // least 1, which keeps the loop moving.
  for (size_t i = 0; i < words.size();) {
    const size_t used = c.phrase_at(i);
    i += used != 0 ? used : c.word_at(i);
  }
  result.text = UTF8OF(c.out);
  result.count = c.count;
  return result;
}

}  // namespace zrn::voice
