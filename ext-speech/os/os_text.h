// Language services over UTF-16 units: case mapping with per-unit caches, letter and
// alphanumeric classes, canonical decomposition, and spell checking with the system's
// dictionaries. ASCII never reaches the libraries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

// One unit upper- or lower-cased; a unit whose mapping is not one unit long stays.
char16_t CASEMAP(char16_t unit, bool upper);
void LOWERCHARS(char16_t* buffer, size_t n);
void UPPERCHARS(char16_t* buffer, size_t n);

bool ISALNUMCHAR(char16_t unit);
bool ISLETTERCHAR(char16_t unit);

// Normalisation form D of the n source units. Returns its full length; with a destination,
// copies at most `capacity` units and returns the copied count.
size_t DECOMPOSE(const char16_t* source, size_t n, char16_t* destination, size_t capacity);

std::u16string UTF16OF(const std::string& utf8);
std::string UTF8OF(const std::u16string& utf16);

// The dictionary name for a language code: the name itself when installed, else the first
// "code_REGION" in name order; empty when none.
std::string SPELLLANGUAGE(const std::string& code);
// True when the word is spelled correctly in that dictionary. Without the dictionary every
// word counts as misspelled.
bool SPELLCHECK(const std::string& language, const std::u16string& word);

// Where dictionaries are looked for (tests point it at their own folder).
void SETSPELLFOLDERS(std::vector<std::string> folders);

// Fetches the character sets once; the first use does it otherwise.
void TEXTSERVICESINIT();

}  // namespace zrn::voice
