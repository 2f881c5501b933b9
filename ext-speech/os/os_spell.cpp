// Spell checking with hunspell and the dictionaries installed in the system's folders.
#include <dirent.h>
#include <hunspell/hunspell.h>
#include <sys/stat.h>
#include <unicode/ucnv.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "ext-speech/os/os_text.h"

namespace zrn::voice {
namespace {

struct SpellState {
  std::mutex mutex;  // hunspell objects are not safe to share between threads
  std::vector<std::string> folders = {"/usr/share/hunspell", "/usr/share/myspell"};
  std::map<std::string, Hunhandle*> open;  // nullptr: looked for and not found
};

SpellState& spell() {
  static SpellState* s = new SpellState;  // never destroyed: worker threads spell until exit
  return *s;
}

bool is_file(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Dictionary names (file names without ".dic" that have their ".aff"), sorted, no repeats.
std::vector<std::string> available_languages(const std::vector<std::string>& folders) {
  std::vector<std::string> names;
  for (const std::string& folder : folders) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (dirent* e = ::readdir(dir)) {
      const std::string file = e->d_name;
      if (file.size() <= 4 || file.compare(file.size() - 4, 4, ".dic") != 0) continue;
      const std::string name = file.substr(0, file.size() - 4);
      if (is_file(folder + "/" + name + ".aff")) names.push_back(name);
    }
    ::closedir(dir);
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

Hunhandle* dictionary(SpellState& s, const std::string& language) {
  auto it = s.open.find(language);
  if (it != s.open.end()) return it->second;
  Hunhandle* h = nullptr;
  if (!language.empty() && language.find('/') == std::string::npos) {
    for (const std::string& folder : s.folders) {
      const std::string base = folder + "/" + language;
      if (is_file(base + ".aff") && is_file(base + ".dic")) {
        h = Hunspell_create((base + ".aff").c_str(), (base + ".dic").c_str());
        break;
      }
    }
  }
  s.open[language] = h;
  return h;
}

// The word in the dictionary's own encoding; empty when it cannot be written in it.
std::string encode_for(Hunhandle* h, const std::u16string& word) {
  const char* encoding = Hunspell_get_dic_encoding(h);
  const std::string utf8 = UTF8OF(word);
  if (encoding == nullptr || ucnv_compareNames(encoding, "UTF-8") == 0) return utf8;
  std::string out(word.size() * 4 + 4, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_convert(encoding, "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                 utf8.data(), static_cast<int32_t>(utf8.size()), &status);
  if (U_FAILURE(status) || n < 0) return {};
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

void SETSPELLFOLDERS(std::vector<std::string> folders) {
  SpellState& s = spell();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.folders = std::move(folders);
  s.open.clear();  // handles of the old folders stay allocated: a racing check may hold one
}

std::string SPELLLANGUAGE(const std::string& code) {
  SpellState& s = spell();
  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    folders = s.folders;
  }
  const std::vector<std::string> names = available_languages(folders);
  for (const std::string& name : names) {
    if (name == code) return name;
  }
  const std::string prefix = code + "_";
  for (const std::string& name : names) {
    if (name.size() >= 3 && prefix.size() >= 3 && name.compare(0, 3, prefix, 0, 3) == 0) {
      return name;
    }
  }
  return {};
}

bool SPELLCHECK(const std::string& language, const std::u16string& word) {
  SpellState& s = spell();
  std::lock_guard<std::mutex> lock(s.mutex);
  Hunhandle* h = dictionary(s, language);
  if (h == nullptr) return false;
  const std::string encoded = encode_for(h, word);
  if (encoded.empty()) return false;
  return Hunspell_spell(h, encoded.c_str()) != 0;
}

}  // namespace zrn::voice
