// Correcting live-typed text in place: the few local edits that turn it into the final text,
// and the cursor moves, deletions and insertions that carry them out. Positions are 1-based
// UTF-16 positions; one arrow or Delete press moves over or removes one character (a unit that
// is not the low half of a surrogate pair).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zrn::voice {

struct TEditRec {
  int32_t pos;         // in the typed text
  int32_t delLen;      // units of the typed text replaced
  std::u16string ins;  // units of the final text put in their place
};

// Characters among the positions a..b of text (0 when a > b).
int32_t CHARCOUNT(const std::u16string& text, int32_t a, int32_t b);

// Edits that rebuild the start of `final_text` from all of `typed`, each found by looking ahead
// at most 60 units (30 on either side) for six agreeing units. endPos: the first unit of the
// final text not covered. False (logged) when there is no edit or they do not rebuild it.
bool DIFFEDITS(const std::u16string& typed, const std::u16string& final_text,
               std::vector<TEditRec>& edits, int32_t& endPos);

// Moves from the end of `typed` to each edit, deletes and types there, and back to the end.
// True when every key was taken.
bool APPLYEDITS(const std::u16string& typed, const std::vector<TEditRec>& edits);

}  // namespace zrn::voice
