// The lexicon tables as the script loads them, and the spell-checker language cache.
#include <mutex>

#include "ext-speech/lexicon/lexicon.h"
#include "ext-speech/lexicon/lexicon_index.h"
#include "ext-speech/os/os_text.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Never destroyed: recognition threads may still copy it while the library unloads.
std::shared_ptr<const LexiconTables>& current_tables() {
  // Starts as empty tables rather than null, so a copy taken before the first load can be read
  // without a check.
  static auto* tables = new std::shared_ptr<const LexiconTables>(std::make_shared<LexiconTables>());
  return *tables;
}

std::u16string trimmed(const std::u16string& s) {
  size_t from = 0, to = s.size();
  while (from < to && s[from] <= u' ') ++from;
  while (to > from && s[to - 1] <= u' ') --to;
  return s.substr(from, to - from);
}

// A line with '=' after its first character is a replacement and fills LEXWRONG and LEXRIGHT
// together; any other line is a word and fills the three word vectors together. "get hub = GitHub"
// gives "get hub" and "GitHub".
void add_line(const std::u16string& line, LexiconTables& t) {
  const size_t equals = line.find(u'=');
  if (equals != std::u16string::npos && equals >= 1) {
    const std::u16string left = trimmed(line.substr(0, equals));
    std::u16string wrong;
    size_t from = 0;
    while (from <= left.size()) {
      // FOLDWORD drops blanks, so the left side is folded word by word and rejoined with single
      // blanks, the form phrase_at builds from the heard words.
      size_t to = left.find(u' ', from);
      if (to == std::u16string::npos) to = left.size();
      const std::u16string part = FOLDWORD(left.substr(from, to - from));
      if (!part.empty()) wrong += (wrong.empty() ? u"" : u" ") + part;
      from = to + 1;
    }
    if (wrong.empty()) return;
    t.LEXWRONG.push_back(wrong);
    t.LEXRIGHT.push_back(trimmed(line.substr(equals + 1)));
    return;
  }
  std::u16string key = FOLDWORD(line);
  // Leaving before the first push keeps LEXWORDS, LEXKEYS and LEXMULTI the same length; the index
  // uses one position for all of them.
  if (key.empty()) return;
  t.LEXWORDS.push_back(line);
  t.LEXKEYS.push_back(std::move(key));
  t.LEXMULTI.push_back(line.find(u' ') != std::u16string::npos);
}

}  // namespace

LexiconTables PARSELEXICON(const std::string& utf8) {
  const std::u16string text = UTF16OF(utf8);
  LexiconTables t;
  size_t from = 0;
  while (from <= text.size()) {
    size_t to = text.find_first_of(u"\r\n", from);
    if (to == std::u16string::npos) to = text.size();
    const std::u16string line = trimmed(text.substr(from, to - from));
    if (!line.empty()) add_line(line, t);
    from = to + 1;
  }
  // Built last, since the index refers to entries by their position in the finished vectors.
  t.index = std::make_shared<const LexiconIndex>(BUILDLEXICONINDEX(t.LEXKEYS, t.LEXWORDS));
  return t;
}

void LOADLEXICON(const std::string& utf8) {
  auto tables = std::make_shared<const LexiconTables>(PARSELEXICON(utf8));
  StateGuard lock(STATELOCK());
  // The size is read before the move below, which leaves `tables` null.
  VS().LEXICONWORDS = static_cast<int32_t>(tables->LEXWORDS.size());
  current_tables() = std::move(tables);
}

std::shared_ptr<const LexiconTables> LEXICONCOPY() {
  StateGuard lock(STATELOCK());
  return current_tables();
}

std::string CHECKERLANGUAGE(const std::string& code) {
  static auto* guard = new std::mutex;
  static auto* cached_code = new std::string;
  static auto* cached_language = new std::string;
  std::lock_guard<std::mutex> lock(*guard);
  // The lock is held through SPELLLANGUAGE, so code and language change as a pair. An empty code
  // resets both.
  if (code.empty() || code != *cached_code) {
    *cached_code = code;
    *cached_language = code.empty() ? std::string() : SPELLLANGUAGE(code);
  }
  return *cached_language;
}

bool SPELLINGOK(const std::string& language, const std::u16string& word) {
  if (language.empty() || word.empty()) return false;
  return SPELLCHECK(language, word);
}

}  // namespace zrn::voice
