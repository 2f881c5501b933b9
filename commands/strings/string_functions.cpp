// The text @functions: searching (@POS, @STRSLICE, @STRREP), cutting and padding (@SUBSTR,
// @STRDEL, @STRINS, @FILL), URL percent codes, @ASC, and the raw byte forms that library calls
// take (@VAL, @BINARY, @ADDR). Positions and widths count UTF-8 characters, searches work on
// bytes; every text may hold any byte, NUL included.
#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "commands/strings/fold_search.h"
#include "engine/api.h"
#include "support/ascii.h"
#include "support/platform_int.h"
#include "support/text_helpers.h"
#include "support/utf8.h"

namespace zrn {

namespace {

// Widths and counts come from scripts; a result beyond this size is refused as if the memory
// could not be had. With overcommitted memory a huge request does not fail where it is made:
// the process would be killed later while the pages are filled.
constexpr size_t kMaxResultBytes = size_t{1} << 28;

constexpr int32_t kErrMissingArgument = 11;
constexpr int32_t kErrInvalidArgument = 13;
constexpr int32_t kErrNonNumeric = 25;
constexpr int32_t kErrNoMemory = 29;

bool result_fits(uint64_t bytes) {
  if (bytes <= kMaxResultBytes) return true;
  ERRNO = kErrNoMemory;
  return false;
}

// Runs a handler so that a failed allocation becomes error 29 instead of ending the process.
template <void (*Handler)(Level&, std::string&)>
void guarded(Level& lv, std::string& r) {
  try {
    Handler(lv, r);
  } catch (const std::bad_alloc&) {
    ERRNO = kErrNoMemory;
  }
}

// Option arguments of @POS and @STRSLICE, read up to the first empty one: EXACT, or a start
// character (the last one given counts).
struct SearchOptions {
  bool exact = false;
  int32_t start = 1;
};

SearchOptions read_search_options(Level& lv) {
  SearchOptions o;
  for (std::string a = GETARG(lv); !a.empty(); a = GETARG(lv)) {
    if (upper_ascii(a) == "EXACT") {
      o.exact = true;
    } else {
      o.start = TEXTTOINTDEF(a, 1);
    }
  }
  return o;
}

void fn_pos(Level& lv, std::string& r) {
  std::string sub = GETARG(lv);
  std::string text = GETARG(lv);
  const SearchOptions o = read_search_options(lv);
  r = "0";
  if (o.start < 0 || sub.empty()) return;
  if (!o.exact) {
    ascii_upper_in_place(sub);
    ascii_upper_in_place(text);
  }
  const int64_t from = U8BYTEINDEX(text, o.start == 0 ? 1 : o.start);
  if (from > static_cast<int64_t>(text.size())) return;
  const size_t at = text.find(sub, static_cast<size_t>(from - 1));
  if (at == std::string::npos) return;
  r = STRVAL(U8CHARINDEX(text, static_cast<int64_t>(at) + 1));
}

void fn_strslice(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  std::string open = GETARG(lv);
  std::string close = GETARG(lv);
  const SearchOptions o = read_search_options(lv);
  if (text.empty()) return;
  if (open.empty()) {
    ERRNO = kErrMissingArgument;
    return;
  }
  if (o.start < 0) return;
  const int64_t from = o.start > 1 ? U8BYTEINDEX(text, o.start) - 1 : 0;
  if (from > static_cast<int64_t>(text.size())) return;
  std::string folded;
  const std::string* hay = &text;
  if (!o.exact) {
    folded = text;
    ascii_upper_in_place(folded);
    ascii_upper_in_place(open);
    ascii_upper_in_place(close);
    hay = &folded;
  }
  const size_t at = hay->find(open, static_cast<size_t>(from));
  if (at == std::string::npos) return;
  const size_t begin = at + open.size();
  if (close.empty()) {
    r = text.substr(begin);
    return;
  }
  const size_t end = hay->find(close, begin);
  if (end == std::string::npos || end == begin) return;
  r = text.substr(begin, end - begin);
}

void fn_strrep(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  r = text;
  const std::string search = GETARG(lv);
  const std::string replacement = GETARG(lv);
  bool exact = false, all = false;
  for (std::string a = GETARGUC(lv); !a.empty(); a = GETARGUC(lv)) {
    if (a == "EXACT") exact = true;
    if (a == "ALL") all = true;
  }
  if (text.empty()) return;
  if (search.empty()) {
    ERRNO = kErrMissingArgument;
    return;
  }
  std::string out;
  size_t done = 0;  // bytes of the text already copied or replaced
  std::optional<FoldedSearch> folded;
  if (!exact) folded.emplace(text, search);
  while (done <= text.size()) {
    size_t begin = 0, end = 0;
    if (exact) {
      begin = text.find(search, done);
      if (begin == std::string::npos) break;
      end = begin + search.size();
    } else if (!folded->find(done, begin, end)) {
      break;
    }
    if (!result_fits(uint64_t{out.size()} + (begin - done) + replacement.size() +
                     (text.size() - end))) {
      return;
    }
    out.append(text, done, begin - done);
    out += replacement;
    done = end;
    if (!all) break;
  }
  if (done == 0 && out.empty()) return;  // nothing found
  out.append(text, done, std::string::npos);
  r = std::move(out);
}

// @SUBSTR, @STRDEL and @STRINS share the reading of the text and the first position.
enum class CutKind { kSub, kDelete, kInsert };

int64_t from_end_if_negative(int64_t p, int64_t length) { return p < 0 ? length + p : p; }

void cut(Level& lv, std::string& r, CutKind kind) {
  const std::string text = GETARG(lv);
  r = text;
  const int64_t length = U8LENGTH(text);
  const int64_t first = from_end_if_negative(VALSTR(GETARGDEF(lv, "0")), length);
  const std::string third = GETARG(lv);
  if (first <= 0) return;
  if (kind == CutKind::kInsert) {
    const int64_t at = U8BYTEINDEX(text, first) - 1;
    if (!result_fits(uint64_t{text.size()} + third.size())) return;
    r.insert(static_cast<size_t>(at), third);
    return;
  }
  int64_t last = VALSTR(third);
  if (last == 0) last = first;  // also for a third argument that is not a number
  last = from_end_if_negative(last, length);
  const int64_t begin = U8BYTEINDEX(text, first) - 1;
  const int64_t end = last >= length ? static_cast<int64_t>(text.size()) : U8BYTEINDEX(text, last + 1) - 1;
  const size_t count = end > begin ? static_cast<size_t>(end - begin) : 0;
  if (kind == CutKind::kSub) {
    r = text.substr(static_cast<size_t>(begin), count);
  } else {
    r.erase(static_cast<size_t>(begin), count);
  }
}

void fn_substr(Level& lv, std::string& r) { cut(lv, r, CutKind::kSub); }
void fn_strdel(Level& lv, std::string& r) { cut(lv, r, CutKind::kDelete); }
void fn_strins(Level& lv, std::string& r) { cut(lv, r, CutKind::kInsert); }

void fn_fill(Level& lv, std::string& r) {
  const int32_t width = TEXTTOINTDEF(GETARG(lv), 0);
  if (width <= 0) {
    ERRNO = kErrInvalidArgument;
    return;
  }
  const std::string text = GETARG(lv);
  const int64_t pad = width - U8LENGTH(text);
  const std::string mode = GETARGDEF(lv, "L");
  if (pad <= 0) {
    r = U8COPY(text, 1, width);
    return;
  }
  const size_t n = static_cast<size_t>(pad);
  const char letter = ascii_upper(mode[0]);
  if (letter != 'Z' && letter != 'L' && letter != 'R' && letter != 'C') {
    ERRNO = kErrInvalidArgument;
    return;
  }
  if (!result_fits(uint64_t{n} + (letter == 'Z' ? 0 : text.size()))) return;
  switch (letter) {
    case 'Z':
      r.assign(n, '\0');
      break;
    case 'L':
      r.reserve(text.size() + n);
      r = text;
      r.append(n, ' ');
      break;
    case 'R':
      r.reserve(text.size() + n);
      r.assign(n, ' ');
      r += text;
      break;
    default: {  // C: the text goes in at blank position pad div 2 (0 counting as 1)
      const size_t before = n / 2 > 1 ? n / 2 - 1 : 0;
      r.reserve(text.size() + n);
      r.assign(before, ' ');
      r += text;
      r.append(n - before, ' ');
      break;
    }
  }
}

void fn_val(Level& lv, std::string& r) {
  const std::string bytes = GETARG(lv);
  r.clear();
  if (bytes.empty() || bytes.size() > 8) {
    ERRNO = kErrInvalidArgument;
    return;
  }
  uint64_t v = 0;
  for (size_t i = bytes.size(); i > 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[i - 1]);
  r = STRVAL(static_cast<int64_t>(v));
}

// The bytes that @URLENCODE writes as %XX: controls and the blank, " # % + < > [ \ ] ^ ` and
// 123-255. "+" is among them because every decoder, @URLDECODE included, reads it as a blank.
constexpr bool url_encoded_byte(unsigned char b) {
  return b <= 32 || b == '"' || b == '#' || b == '%' || b == '+' || b == '<' || b == '>' ||
         (b >= 91 && b <= 94) || b == 96 || b >= 123;
}

void fn_urlencode(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  static constexpr char kHex[] = "0123456789ABCDEF";
  size_t extra = 0;
  for (char c : text) extra += url_encoded_byte(static_cast<unsigned char>(c)) ? 2 : 0;
  if (!result_fits(uint64_t{text.size()} + extra)) return;
  r.reserve(text.size() + extra);
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (url_encoded_byte(b)) {
      r += '%';
      r += kHex[b >> 4];
      r += kHex[b & 15];
    } else {
      r += c;
    }
  }
}

void fn_urldecode(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  r.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '%' && i + 2 < text.size()) {
      // Exactly two hexadecimal digits: a sign or a blank does not make a code.
      const int hi = hex_digit(text[i + 1]), lo = hex_digit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        r += static_cast<char>(hi * 16 + lo);
        i += 2;
      } else {
        ERRNO = kErrNonNumeric;  // the "%" stays; decoding goes on with the byte after it
        r += c;
      }
    } else {
      r += c == '+' ? ' ' : c;
    }
  }
}

void fn_asc(Level& lv, std::string& r) {
  const std::string text = GETARG(lv);
  if (text.empty()) {
    ERRNO = kErrMissingArgument;
    return;
  }
  r = STRVAL(U8ASC(text));
}

void fn_binary(Level& lv, std::string& r) {
  // Start positions in the packed size words and the byte count each selects.
  static constexpr struct {
    int pos;
    int bytes;
  } kSizes[] = {{1, 8}, {6, 4}, {9, 4}, {10, 2}, {14, 1}, {18, 8}};
  const int pos = keyword_pos("LARGEINTDWORDBYTEQWORD", GETARGUC(lv));
  int bytes = 0;
  for (const auto& s : kSizes)
    if (s.pos == pos) bytes = s.bytes;
  if (bytes == 0) {
    ERRNO = kErrInvalidArgument;
    return;
  }
  const std::string number = GETARG(lv);
  uint64_t v = 0;
  if (bytes == 8) {
    int64_t x = 0;
    if (platform_int64(number, x)) v = static_cast<uint64_t>(x);
  } else {
    v = static_cast<uint64_t>(static_cast<int64_t>(TEXTTOINTDEF(number, 0)));
  }
  r.resize(static_cast<size_t>(bytes));
  for (int k = 0; k < bytes; ++k) r[static_cast<size_t>(k)] = static_cast<char>(v >> (8 * k));
}

// What @ADDR answers for an empty variable: one constant NUL byte shared by all of them.
constexpr char kEmptyText[1] = {'\0'};

void fn_addr(Level& lv, std::string& r) {
  const std::string name = GETARGUC(lv);
  int slot = -1;
  if (name.size() == 2 && name[0] == '%') {
    const char c = name[1];
    if (c >= '1' && c <= '9') slot = c - '1';
    if (c >= 'A' && c <= 'Z') slot = 9 + (c - 'A');
  }
  if (slot < 0) {
    ERRNO = kErrInvalidArgument;
    return;
  }
  const std::string& value = current_frame().v[static_cast<size_t>(slot)];
  const char* at = value.empty() ? kEmptyText : value.data();
  r = STRVAL(static_cast<int64_t>(reinterpret_cast<intptr_t>(at)));
}

constexpr FunctionEntry kFunctions[] = {
    {49, fn_addr},
    {52, fn_asc},
    {54, fn_binary},
    {91, guarded<fn_fill>},
    {136, fn_pos},
    {151, guarded<fn_strdel>},
    {152, guarded<fn_strins>},
    {153, guarded<fn_strrep>},
    {154, guarded<fn_strslice>},
    {155, guarded<fn_substr>},
    {165, guarded<fn_urldecode>},
    {166, guarded<fn_urlencode>},
    {167, fn_val},
};

}  // namespace

const HandlerGroup& strings_group() {
  static const HandlerGroup g{"strings", {}, kFunctions};
  return g;
}

}  // namespace zrn
