#include "ext-speech/text/word_align.h"

#include <algorithm>

namespace zrn::voice {

std::vector<std::string> SPLITWORDS(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t end = i;
    while (end < text.size() && text[end] != ' ') ++end;
    if (end > i) words.emplace_back(text, i, end - i);
    i = end;
  }
  return words;
}

WordAlignment ALIGNWORDS(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // One row per word of `a`, kept as two rolling rows: row[j] is the distance between the words
  // of `a` seen so far and the first j words of `b`.
  std::vector<size_t> row(b.size() + 1), next(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    next[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replace = row[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      next[j] = std::min({row[j] + 1, next[j - 1] + 1, replace});
    }
    row.swap(next);
  }
  WordAlignment best{0, row[0]};
  auto gap = [&](size_t k) { return k > a.size() ? k - a.size() : a.size() - k; };
  for (size_t k = 1; k <= b.size(); ++k) {
    const bool better = row[k] < best.distance ||
                        (row[k] == best.distance && gap(k) < gap(best.k));
    if (better) best = {k, row[k]};
  }
  return best;
}

}  // namespace zrn::voice
