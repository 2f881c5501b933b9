// What the correction looks lexicon entries up by, built once with the tables: the phonetic keys
// and word counts of the entries, their exact keys, the entries within one edit of a key or of
// a phonetic key, and the long keys by their first phonetic character. Each look-up may answer
// entries that cannot match (never one fewer than can), so the correction still checks them all.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zrn::voice {

// Entries filed under a hash of each form of their key with one unit left out (and of the whole
// key): two words one edit apart share such a form.
class NearIndex {
 public:
  void add(const std::u16string& key, uint32_t entry);
  void seal();  // call once after the last add
  // Appends the entries within one edit of `word` (and maybe some more).
  void near(const std::u16string& word, std::vector<uint32_t>& out) const;

 private:
  struct Slot {
    uint64_t hash = 0;
    uint32_t from = 0, to = 0;  // its entries in m_forms; empty slot when equal
  };
  std::vector<std::pair<uint64_t, uint32_t>> m_forms;  // sorted by hash
  std::vector<Slot> m_slots;                           // open addressing over the hashes
  std::vector<bool> m_lengths;                         // a key of that length exists
};

struct LexiconIndex {
  std::vector<std::u16string> phon;  // PHONETICKEY of every key
  std::vector<uint32_t> parts;       // 1 + blanks and hyphens of every written form
  std::unordered_map<std::u16string, std::vector<uint32_t>> by_key;
  NearIndex near_keys;
  NearIndex near_phon;
  // Keys of 8 or more units (the only ones that allow two edits), by first phonetic unit.
  struct LongKeys {
    std::vector<uint32_t> entries;
    uint32_t most_parts = 0;  // the largest word count among their written forms
  };
  std::unordered_map<char16_t, LongKeys> long_by_phon_first;
  std::vector<uint64_t> key_units, phon_units;  // UNITMASK of every key and phonetic key
};

// The units of a text as a set (folded to 64 classes).
uint64_t UNITMASK(const std::u16string& text);
// A lower bound of the edit distance of two texts with these unit sets: every class that only
// one side holds needs an edit of its own.
size_t UNITBOUND(uint64_t a, uint64_t b);

LexiconIndex BUILDLEXICONINDEX(const std::vector<std::u16string>& keys,
                               const std::vector<std::u16string>& written);

}  // namespace zrn::voice
