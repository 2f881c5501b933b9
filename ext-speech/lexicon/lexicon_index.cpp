/*
 * Finds the lexicon entries that may lie close to a heard word without measuring the distance to
 * each one. BUILDLEXICONINDEX walks the keys once and files each entry by position in the exact
 * map, the two NearIndex tables and the long-key groups. A NearIndex collects hashed forms through
 * add, then seal sorts them and lays a hash table over them, and near can answer only after that.
 * UNITMASK and UNITBOUND give a cheap lower bound that lets a caller skip the full edit distance.
 */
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
  // The length of the form goes in, not that of the source, so equal forms hash alike: "cart"
  // without its 'r' and the whole of "cat" both mix in 3.
  return h ^ (s.size() - (skip == kWhole ? 0 : 1));
}

}  // namespace

// A key of n units files n + 1 forms: "cat" files "cat", "at", "ct" and "ca". A heard "cut" also
// yields "ct", which is how a changed unit is found.
void NearIndex::add(const std::u16string& key, uint32_t entry) {
  m_forms.emplace_back(form_hash(key, kWhole), entry);
  for (size_t i = 0; i < key.size(); ++i) m_forms.emplace_back(form_hash(key, i), entry);
  if (m_lengths.size() <= key.size()) m_lengths.resize(key.size() + 1);
  m_lengths[key.size()] = true;
}

void NearIndex::seal() {
  std::sort(m_forms.begin(), m_forms.end());
  // A doubled letter yields the same form twice: "aab" without either 'a' is "ab".
  m_forms.erase(std::unique(m_forms.begin(), m_forms.end()), m_forms.end());
  // A power of two lets a mask replace the modulo, and at least half the slots stay empty, so a
  // probe ends at an empty one.
  size_t size = 16;
  while (size < 2 * m_forms.size()) size *= 2;
  m_slots.assign(size, Slot{});
  for (size_t at = 0; at < m_forms.size();) {
    size_t end = at;
    while (end < m_forms.size() && m_forms[end].first == m_forms[at].first) ++end;
    size_t slot = m_forms[at].first & (size - 1);
    while (m_slots[slot].from != m_slots[slot].to) slot = (slot + 1) & (size - 1);
    m_slots[slot] = {m_forms[at].first, static_cast<uint32_t>(at), static_cast<uint32_t>(end)};
    at = end;
  }
}

void NearIndex::near(const std::u16string& word, std::vector<uint32_t>& out) const {
  // Only keys one unit shorter, as long, or one longer can be one edit away.
  bool reachable = false;
  for (size_t n = word.empty() ? 0 : word.size() - 1; n <= word.size() + 1; ++n) {
    reachable = reachable || (n < m_lengths.size() && m_lengths[n]);
  }
  if (!reachable || m_slots.empty()) return;
  auto collect = [&](uint64_t h) {
    for (size_t slot = h & (m_slots.size() - 1);; slot = (slot + 1) & (m_slots.size() - 1)) {
      const Slot& s = m_slots[slot];
      if (s.from == s.to) return;
      if (s.hash != h) continue;
      for (uint32_t i = s.from; i < s.to; ++i) out.push_back(m_forms[i].second);
      return;
    }
  };
  collect(form_hash(word, kWhole));
  // An entry that shares several forms with the word is appended several times; the caller has to
  // remove duplicates.
  for (size_t i = 0; i < word.size(); ++i) collect(form_hash(word, i));
}

// Units 64 apart share a bit, as '1' and 'q' do. Such a clash can only lower the bound, never push
// it above the real distance.
uint64_t UNITMASK(const std::u16string& text) {
  uint64_t mask = 0;
  for (char16_t c : text) mask |= uint64_t{1} << (c & 63);
  return mask;
}

namespace {

// Set bits, without relying on a population-count instruction in the portable build.
size_t bits(uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
  return static_cast<size_t>((v * 0x0101010101010101ull) >> 56);
}

}  // namespace

// One substitution can remove a class of one side and add one of the other, so the larger count is
// taken, not the sum: "cat" against "dog" gives 3, not 6.
size_t UNITBOUND(uint64_t a, uint64_t b) { return std::max(bits(a & ~b), bits(b & ~a)); }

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
    // 8 is the length at which TOLERANCE first allows two edits, more than NearIndex covers; the
    // two must change together.
    if (keys[e].size() >= 8 && !x.phon[e].empty()) {
      LexiconIndex::LongKeys& group = x.long_by_phon_first[x.phon[e][0]];
      group.entries.push_back(e);
      group.most_parts = std::max(group.most_parts, x.parts[e]);
    }
    x.key_units.push_back(UNITMASK(keys[e]));
    x.phon_units.push_back(UNITMASK(x.phon[e]));
  }
  x.near_keys.seal();
  x.near_phon.seal();
  return x;
}

}  // namespace zrn::voice
