// The script's own vocabulary: word and replacement tables, the folded and phonetic keys they
// are compared through, and the correction of a recognised text against them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zrn::voice {

struct LexiconIndex;

struct LexiconTables {
  std::vector<std::u16string> LEXWORDS;  // written forms
  std::vector<std::u16string> LEXKEYS;   // their folded keys
  std::vector<bool> LEXMULTI;            // written form holds a blank
  std::vector<std::u16string> LEXWRONG;  // folded words of a replacement's left side
  std::vector<std::u16string> LEXRIGHT;  // its right side
  // Built by PARSELEXICON; a correction builds its own for tables made otherwise.
  std::shared_ptr<const LexiconIndex> index;
  bool empty() const { return LEXWORDS.empty() && LEXWRONG.empty(); }
};

LexiconTables PARSELEXICON(const std::string& utf8);
// Parses without a lock and swaps the tables in under STATELOCK.
void LOADLEXICON(const std::string& utf8);
// The current tables (never null); a running correction keeps its own copy.
std::shared_ptr<const LexiconTables> LEXICONCOPY();

// A letter or digit: ASCII, or the system's alphanumeric set.
bool ISWORDCHAR(char16_t unit);
std::u16string FOLDWORD(const std::u16string& word);
std::u16string PHONETICKEY(const std::u16string& key);
size_t EDITDISTANCE(const std::u16string& a, const std::u16string& b);
// The distance when it is at most `limit`, else limit + 1 (found without the full table).
size_t EDITDISTANCEWITHIN(const std::u16string& a, const std::u16string& b, size_t limit);
size_t TOLERANCE(size_t key_length);
bool SPECIALCASE(const std::u16string& written);

// The dictionary for a language code, cached for the last code asked.
std::string CHECKERLANGUAGE(const std::string& code);
bool SPELLINGOK(const std::string& language, const std::u16string& word);

struct Correction {
  std::string text;
  int32_t count = 0;
};

// `probabilities` and `starts` hold one entry per byte of `tokens` (the engine's token texts
// joined); `tokens` must spell `text`.
Correction CORRECTTEXT(const std::string& text, const std::string& tokens,
                       const std::vector<float>& probabilities, const std::vector<uint8_t>& starts,
                       const LexiconTables& lexicon, const std::string& language);

}  // namespace zrn::voice
