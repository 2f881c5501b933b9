// Folded and phonetic keys, edit distance and the tolerance a key allows.
#include <algorithm>
#include <utility>

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/os/os_text.h"

namespace zrn::voice {
namespace {

// Letters that decomposition leaves whole but that fold to plain Latin letters.
const std::pair<char16_t, const char16_t*> kLigatures[] = {
    {u'\u00DF', u"ss"}, {u'\u00E6', u"ae"}, {u'\u00F8', u"o"},
    {u'\u0111', u"d"},  {u'\u0142', u"l"},  {u'\u0153', u"oe"},
};

}  // namespace

bool ISWORDCHAR(char16_t c) {
  if (c < 0x80) return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
  return ISALNUMCHAR(c);
}

std::u16string FOLDWORD(const std::u16string& word) {
  // Plain ASCII needs no decomposition and has no ligatures: its letters and digits, lowered.
  if (std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80; })) {
    std::u16string key;
    key.reserve(word.size());
    for (char16_t c : word) {
      if (ISWORDCHAR(c)) key += CASEMAP(c, false);
    }
    return key;
  }
  std::u16string lower = word;
  LOWERCHARS(lower.data(), lower.size());
  // The first call has no buffer and serves only to size the string; the second fills it, and its
  // result trims it.
  std::u16string nfd(DECOMPOSE(lower.data(), lower.size(), nullptr, 0), u'\0');
  nfd.resize(DECOMPOSE(lower.data(), lower.size(), nfd.data(), nfd.size()));
  std::u16string key;
  key.reserve(nfd.size());
  // Marks split off by the decomposition are dropped and ligatures spelled out before the
  // word-character test, which would otherwise keep a letter such as 'ß' as it is: "Straße"
  // becomes "strasse" and "Ärger" becomes "arger".
  for (char16_t c : nfd) {
    const auto* lig = std::find_if(std::begin(kLigatures), std::end(kLigatures),
                                   [c](const auto& l) { return l.first == c; });
    if (lig != std::end(kLigatures)) {
      key += lig->second;
    } else if (c >= 0x300 && c <= 0x36F) {
      continue;
    } else if (ISWORDCHAR(c)) {
      key += c;
    }
  }
  return key;
}

// The order of the tests matters: pairs come before single letters, so "ph" becomes 'f' and "ch"
// stays whole before a lone 'c' turns to 'k' and a lone 'h' is dropped. "phoenix" gives "foeniks".
std::u16string PHONETICKEY(const std::u16string& key) {
  std::u16string out;
  for (size_t i = 0; i < key.size(); ++i) {
    const char16_t c = key[i];
    const char16_t next = i + 1 < key.size() ? key[i + 1] : u'\0';
    if (c == u'p' && next == u'h') { out += u'f'; ++i; }
    else if (c == u'q' && next == u'u') { out += u'k'; ++i; }
    else if (c == u'c' && (next == u'e' || next == u'i' || next == u'y')) out += u's';
    else if (c == u'c' && next == u'h') { out += u"ch"; ++i; }
    else if (c == u'c' || c == u'q') out += u'k';
    else if (c == u'h') continue;
    else if (c == u'x') out += u"ks";
    else if (c == u'y') out += u'i';
    else if (c == u'z') out += u's';
    else out += c;
  }
  // Runs are collapsed after the mapping, so letters that only now became equal merge too: "back"
  // turns to "bakk", then "bak".
  out.erase(std::unique(out.begin(), out.end()), out.end());
  // The length is that of the finished key: "phrase" gives "frase" and loses its 'e', while
  // "phone" gives "fone" and keeps it.
  if (out.size() > 4 && out.back() == u'e') out.pop_back();
  return out;
}

size_t EDITDISTANCE(const std::u16string& a, const std::u16string& b) {
  // No distance exceeds the sum of both lengths, so this limit never cuts the result short.
  return EDITDISTANCEWITHIN(a, b, a.size() + b.size());
}

// Only the diagonal band of width 2 * limit + 1 can hold distances within the limit; every
// cell outside it counts as limit + 1.
size_t EDITDISTANCEWITHIN(const std::u16string& a, const std::u16string& b, size_t limit) {
  const size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  const size_t big = limit + 1;
  // Each unit of length difference costs an edit. Leaving here also keeps `lo` inside the row
  // below.
  if (apart > limit) return big;
  thread_local std::vector<size_t> row;
  row.resize(b.size() + 1);
  // Cells right of the band are read before they are first written; there j is above the limit, so
  // they already hold `big`.
  for (size_t j = 0; j <= b.size(); ++j) row[j] = std::min(j, big);
  for (size_t i = 1; i <= a.size(); ++i) {
    const size_t lo = i > limit ? i - limit : 1;
    const size_t hi = std::min(b.size(), i + limit);
    // Kept before the next line overwrites it, as the first cell of the band still needs the
    // previous row's value.
    size_t diagonal = row[lo - 1];
    row[lo - 1] = lo == 1 ? std::min(i, big) : big;
    size_t lowest = row[lo - 1];
    for (size_t j = lo; j <= hi; ++j) {
      const size_t above = row[j];
      const size_t cell = std::min({above + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      row[j] = std::min(cell, big);
      diagonal = above;
      lowest = std::min(lowest, row[j]);
    }
    // The lowest value of a row never falls in later rows, so the result can no longer come back
    // within the limit.
    if (lowest > limit) return big;
  }
  return row[b.size()];
}

size_t TOLERANCE(size_t key_length) {
  if (key_length < 5) return 0;
  if (key_length < 8) return 1;
  if (key_length < 12) return 2;
  return 3;
}

// True for spellings whose capitals carry meaning, such as "NASA" or "iPhone". "Paris" and "New
// York" are false, as a capital at the start of a word is ordinary; "42" is false because it has
// no letters.
bool SPECIALCASE(const std::u16string& written) {
  std::u16string upper = written, lower = written;
  UPPERCHARS(upper.data(), upper.size());
  LOWERCHARS(lower.data(), lower.size());
  if (written.size() >= 2 && written == upper && written != lower) return true;
  for (size_t i = 1; i < written.size(); ++i) {
    const char16_t before = written[i - 1];
    if (before == u' ' || before == u'-') continue;
    if (ISLETTERCHAR(written[i]) && CASEMAP(written[i], false) != written[i]) return true;
  }
  return false;
}

}  // namespace zrn::voice
