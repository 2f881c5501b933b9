#include "ext-speech/lexicon/lexicon_index.h"

#include <algorithm>

#include "ext-speech/lexicon/lexicon.h"

namespace zrn::voice {
namespace {

constexpr size_t kWhole = static_cast<size_t>(-1);

// FNV-1a over the units of `s` but the one at `skip`.
uint64_t form_hash(const std::u16string& s, size_t skip) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < s.size(); ++i) {
    if (i == skip) continue;
    h = (h ^ s[i]) * 1099511628211ull;
  }
  return h ^ (s.size() - (skip == kWhole ? 0 : 1));
}

}  // namespace

void NearIndex::add(const std::u16string& key, uint32_t entry) {
  m_forms.emplace_back(form_hash(key, kWhole), entry);
  for (size_t i = 0; i < key.size(); ++i) m_forms.emplace_back(form_hash(key, i), entry);
}

void NearIndex::seal() {
  std::sort(m_forms.begin(), m_forms.end());
  m_forms.erase(std::unique(m_forms.begin(), m_forms.end()), m_forms.end());
}

void NearIndex::near(const std::u16string& word, std::vector<uint32_t>& out) const {
  auto collect = [&](uint64_t h) {
    auto it = std::lower_bound(m_forms.begin(), m_forms.end(), std::make_pair(h, uint32_t{0}));
    for (; it != m_forms.end() && it->first == h; ++it) out.push_back(it->second);
  };
  collect(form_hash(word, kWhole));
  for (size_t i = 0; i < word.size(); ++i) collect(form_hash(word, i));
}

LexiconIndex BUILDLEXICONINDEX(const std::vector<std::u16string>& keys,
                               const std::vector<std::u16string>& written) {
  LexiconIndex x;
  x.phon.reserve(keys.size());
  x.parts.reserve(written.size());
  for (uint32_t e = 0; e < keys.size(); ++e) {
    x.phon.push_back(PHONETICKEY(keys[e]));
    const std::u16string& w = written[e];
    x.parts.push_back(1 + static_cast<uint32_t>(std::count_if(
                              w.begin(), w.end(), [](char16_t c) { return c == u' ' || c == u'-'; })));
    x.by_key[keys[e]].push_back(e);
    x.near_keys.add(keys[e], e);
    x.near_phon.add(x.phon[e], e);
    if (keys[e].size() >= 8 && !x.phon[e].empty()) x.long_by_phon_first[x.phon[e][0]].push_back(e);
  }
  x.near_keys.seal();
  x.near_phon.seal();
  return x;
}

}  // namespace zrn::voice
