/*
 * Corrects live-typed text by small replacements instead of erasing its tail. DIFFEDITS walks both
 * texts side by side, asks for a replacement at each mismatch and replays the list in memory
 * before accepting it; APPLYEDITS then carries the same list out with cursor, Delete and character
 * keys. Every position refers to the typed text as it was before the first edit. The final text
 * from endPos on is in no edit: the caller types it once the cursor is back at the end.
 */
#include "ext-speech/typing/local_edits.h"

#include <algorithm>

#include "ext-speech/typing/key_batch.h"
#include "ext-speech/typing/repeat_keys.h"
#include "ext-speech/typing/type_text.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr int32_t kLeft = 37;
constexpr int32_t kRight = 39;
constexpr int32_t kDelete = 46;
constexpr int32_t kMostLookAhead = 60;
constexpr int32_t kMostSpan = 30;
constexpr int32_t kAnchorUnits = 6;

int32_t length(const std::u16string& s) { return static_cast<int32_t>(s.size()); }

// Units a..a+n-1 of x equal units b..b+n-1 of y (1-based, both in range).
bool same_units(const std::u16string& x, int32_t a, const std::u16string& y, int32_t b,
                int32_t n) {
  return x.compare(static_cast<size_t>(a - 1), static_cast<size_t>(n), y,
                   static_cast<size_t>(b - 1), static_cast<size_t>(n)) == 0;
}

std::u16string applied(const std::u16string& typed, const std::vector<TEditRec>& edits) {
  std::u16string out;
  int32_t from = 1;
  for (const TEditRec& e : edits) {
    out.append(typed, static_cast<size_t>(from - 1), static_cast<size_t>(e.pos - from));
    out += e.ins;
    from = e.pos + e.delLen;
  }
  out.append(typed, static_cast<size_t>(from - 1), std::u16string::npos);
  return out;
}

// The first replacement of d typed units by e final units, smallest d + e first, after which
// the next units agree (up to six; fewer near the end of the typed text).
bool find_edit(const std::u16string& t, const std::u16string& f, int32_t b, int32_t c,
               TEditRec& edit) {
  const int32_t len_t = length(t), len_f = length(f);
  for (int32_t j = 1; j <= kMostLookAhead; ++j) {
    for (int32_t d = 0; d <= j; ++d) {
      const int32_t e = j - d;
      if (d > kMostSpan || e > kMostSpan || b + d > len_t + 1 || c + e > len_f + 1) continue;
      // The anchor shrinks to what is left of the typed text, and to 0 when the edit reaches its
      // end. For "ab" against "ac" this deletes "b" and leaves "c" to the caller.
      const int32_t anchor = std::min(kAnchorUnits, len_t - (b + d) + 1);
      if (c + e + anchor - 1 > len_f) continue;
      if (anchor == 0 || same_units(t, b + d, f, c + e, anchor)) {
        edit = {b, d, f.substr(static_cast<size_t>(c - 1), static_cast<size_t>(e))};
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int32_t CHARCOUNT(const std::u16string& text, int32_t a, int32_t b) {
  // Clamping lets callers pass an empty range: an edit with delLen 0 asks for pos..pos-1 and gets
  // 0 presses.
  a = std::max(a, 1);
  b = std::min(b, length(text));
  int32_t n = 0;
  for (int32_t k = a; k <= b; ++k) {
    const char16_t u = text[static_cast<size_t>(k - 1)];
    if (u < 0xDC00 || u > 0xDFFF) ++n;
  }
  return n;
}

bool DIFFEDITS(const std::u16string& typed, const std::u16string& final_text,
               std::vector<TEditRec>& edits, int32_t& endPos) {
  edits.clear();
  const int32_t len_t = length(typed), len_f = length(final_text);
  int32_t b = 1, c = 1;
  while (b <= len_t) {
    if (c <= len_f && typed[b - 1] == final_text[c - 1]) {
      ++b;
      ++c;
      continue;
    }
    TEditRec edit;
    if (find_edit(typed, final_text, b, c, edit)) {
      b += edit.delLen;
      c += length(edit.ins);
    } else {
      edit = {b, len_t - b + 1, {}};  // nothing agrees further on: the rest goes
      b = len_t + 1;
    }
    edits.push_back(std::move(edit));
  }
  endPos = c;
  // Only the part before endPos can be compared, since the edits do not hold the remaining final
  // text.
  if (applied(typed, edits) != final_text.substr(0, static_cast<size_t>(endPos - 1))) {
    LOGLINE("[Sonvex] live end: local edits do not give the final text, erased instead\r\n");
    return false;
  }
  return !edits.empty();
}

// The cursor must stand at the end of `typed` on entry. The wait comes first because REPEATKEY
// does not wait for held modifiers itself.
bool APPLYEDITS(const std::u16string& typed, const std::vector<TEditRec>& edits) {
  if (DELIVERYOFF() || edits.empty()) return true;
  WAITMODIFIERSRELEASED();
  const int32_t len_t = length(typed);
  bool ok = REPEATKEY(kLeft, CHARCOUNT(typed, edits.front().pos, len_t));
  int32_t f = edits.front().pos;
  for (const TEditRec& e : edits) {
    // The call stands before "&& ok" so that a refused key does not skip the later moves. The
    // cursor is already past the inserted text, so only typed characters between edits are
    // counted.
    ok = REPEATKEY(kRight, CHARCOUNT(typed, f, e.pos - 1)) && ok;
    ok = REPEATKEY(kDelete, CHARCOUNT(typed, e.pos, e.pos + e.delLen - 1)) && ok;
    if (!e.ins.empty()) ok = TYPETEXT(e.ins, false) && ok;
    f = e.pos + e.delLen;
  }
  return REPEATKEY(kRight, CHARCOUNT(typed, f, len_t)) && ok;
}

}  // namespace zrn::voice
