// Words of a dictated text and how far one word list covers another. Live passes use it to find
// where a new pass goes beyond the stable words; the end-of-dictation correction uses it to find
// which words of the final text were already typed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zrn::voice {

// The blank-separated parts of `text`; empty parts are dropped.
std::vector<std::string> SPLITWORDS(const std::string& text);

struct WordAlignment {
  size_t k = 0;         // leading words of the second list that the first one covers
  size_t distance = 0;  // word edit distance between the first list and those k words
};

// Word-level edit distance (insert, delete and replace cost 1, exact comparison) between all of
// `a` and each prefix of `b`. The prefix with the smallest distance wins; among equal distances
// the length closest to |a|, then the shorter one.
WordAlignment ALIGNWORDS(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace zrn::voice
