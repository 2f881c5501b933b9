// JSON slots and dotted-path operations. Failed steps leave the document as the steps before
// changed it (objects made by inner steps stay), as scripts expect of a partial SET.
#include "commands/json/json_doc.h"

#include <cmath>
#include <exception>

#include "support/numbers.h"
#include "support/safe_file.h"

namespace zrn {

// Each slot owns its document. Resetting or replacing a slot destroys the tree, and with it every
// pointer that json_slot or json_find returned into it.
std::array<std::unique_ptr<JsonValue>, kJsonSlots> JSON;

namespace {

// kOutside is kept apart from kNotInteger because JSONSETPATH appends for the first and raises an
// error for the second.
enum class Index { kNotInteger, kValid, kOutside };

// A decimal integer (optional "-"); kOutside when negative or not below count.
Index array_index(const std::string& seg, size_t count, size_t& index) {
  size_t i = 0;
  bool negative = false;
  if (i < seg.size() && seg[i] == '-') {
    negative = true;
    ++i;
  }
  if (i == seg.size()) return Index::kNotInteger;
  uint64_t value = 0;
  bool huge = false;
  for (; i < seg.size(); ++i) {
    if (seg[i] < '0' || seg[i] > '9') return Index::kNotInteger;
    // The bound leaves room for value * 10 + 9 in 64 bits. After an overflow the loop still runs
    // on, so that a later non-digit makes the segment kNotInteger rather than kOutside.
    if (value > (UINT64_MAX - 9) / 10) huge = true;
    else value = value * 10 + static_cast<uint64_t>(seg[i] - '0');
  }
  // "-0" passes as index 0, while "-1" is outside. index is written only for kValid, so callers
  // must not use it otherwise.
  if (negative && (value != 0 || huge)) return Index::kOutside;
  if (huge || value >= count) return Index::kOutside;
  index = static_cast<size_t>(value);
  return Index::kValid;
}

// One step of a lookup: member of an object, valid element of an array, else nothing.
JsonValue* step(JsonValue* cur, const std::string& seg) {
  if (cur->is_object()) {
    auto it = cur->find(seg);
    return it == cur->end() ? nullptr : &*it;
  }
  if (cur->is_array()) {
    size_t index = 0;
    if (array_index(seg, cur->size(), index) != Index::kValid) return nullptr;
    return &(*cur)[index];
  }
  return nullptr;
}

// Nesting depth of the text, strings skipped; stops counting once past the limit.
bool nesting_within_limit(std::string_view text) {
  size_t depth = 0;
  bool in_string = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it are not counted.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // A depth of exactly kJsonMaxDepth passes, one more is refused. Unbalanced or mismatched
      // brackets are left for the parser to reject.
      if (++depth > kJsonMaxDepth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<JsonValue> json_parse(std::string_view text) {
  // The parser takes a raw NUL for the end of the text and would accept what stands before
  // it; such a text is malformed wherever the NUL stands.
  if (text.find('\0') != std::string_view::npos || !nesting_within_limit(text)) return nullptr;
  // The last argument turns parser exceptions off; a syntax error comes back as a discarded value,
  // tested next.
  JsonValue v = JsonValue::parse(text.begin(), text.end(), nullptr, false);
  if (v.is_discarded()) return nullptr;
  return std::make_unique<JsonValue>(std::move(v));
}

JsonValue* json_slot(int64_t n) {
  // @JSON passes its number on without a range check of its own, so this test keeps the index
  // within the array.
  if (n < 1 || n > kJsonSlots) return nullptr;
  return JSON[static_cast<size_t>(n - 1)].get();
}

void json_reset_slots() {
  for (auto& slot : JSON) slot.reset();
}

std::string json_normalize_path(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '[') {
      out += '.';
    } else if (c == ']') {
      // items[2]name means items.2.name: a "]" with a name right after it still ends a segment.
      const char next = i + 1 < path.size() ? path[i + 1] : '.';
      // A following "." or "[" supplies the separator itself, and at the end of the path none is
      // wanted. So a[1][2] becomes a.1.2 without double dots.
      if (next != '.' && next != '[') out += '.';
    } else {
      out += c;
    }
  }
  return out;
}

std::string JSONPATHHEAD(std::string& path) {
  const size_t dot = path.find('.');
  std::string seg;
  if (dot == std::string::npos) {
    seg = std::move(path);
    // A moved-from string has unspecified contents, and callers test the rest for empty to
    // recognise the last segment.
    path.clear();
  } else {
    seg = path.substr(0, dot);
    path.erase(0, dot + 1);
  }
  return seg;
}

JsonValue* JSONFINDPATH(int64_t n, const std::string& path) { return json_find(json_slot(n), path); }

JsonValue* json_find(JsonValue* root, const std::string& path) {
  JsonValue* cur = root;
  std::string rest = json_normalize_path(path);
  while (cur && !rest.empty()) {
    const std::string seg = JSONPATHHEAD(rest);
    // Empty segments are skipped, so "[0]", normalized to ".0", finds the first element of a root
    // array.
    if (seg.empty()) continue;
    cur = step(cur, seg);
  }
  return cur;
}

void JSONDELMEMBER(JsonValue& object, const std::string& name) {
  if (object.is_object()) object.erase(name);
}

// Walks to the parent of the last segment, creating missing object members on the way, then stores
// the value there. Setting a.b to 1 in {} gives {"a":{"b":"1"}}. Arrays are not extended by inner
// segments, which must name an existing element.
JsonResult JSONSETPATH(int64_t n, const std::string& path, const std::string& value, bool raw) {
  JsonValue* cur = json_slot(n);
  if (!cur) return {false, 43};
  std::string rest = json_normalize_path(path);
  for (;;) {
    const std::string seg = JSONPATHHEAD(rest);
    // JSONSETPATH does not skip empty segments as json_find does: an empty path or a leading dot
    // is error 14.
    if (seg.empty()) return {false, 14};
    if (!rest.empty()) {
      if (cur->is_object()) {
        auto it = cur->find(seg);
        if (it == cur->end()) {
          cur->push_back({seg, JsonValue::object()});
          // back() is the member just added only as long as the object type keeps insertion order;
          // with sorted keys it could be a different member.
          cur = &cur->back();
        } else {
          cur = &*it;
        }
      } else if (cur->is_array()) {
        size_t index = 0;
        if (array_index(seg, cur->size(), index) != Index::kValid) return {false, 14};
        cur = &(*cur)[index];
      } else {
        return {false, 14};
      }
      continue;
    }
    JsonValue fresh;
    if (raw) {
      std::unique_ptr<JsonValue> parsed = json_parse(value);
      // The value is parsed before the target is touched, so bad raw text leaves the old value
      // standing.
      if (!parsed) return {false, 14};
      fresh = std::move(*parsed);
    } else {
      fresh = value;
    }
    if (cur->is_object()) {
      // push_back does not overwrite an existing key, so the old member has to go first. With
      // insertion order kept, a replaced member moves to the end.
      JSONDELMEMBER(*cur, seg);
      cur->push_back({seg, std::move(fresh)});
      return {};
    }
    if (cur->is_array()) {
      size_t index = 0;
      switch (array_index(seg, cur->size(), index)) {
        case Index::kValid: (*cur)[index] = std::move(fresh); return {};
        // Any integer outside the array appends: with two elements, both "5" and "-1" store the
        // value at index 2.
        case Index::kOutside: cur->push_back(std::move(fresh)); return {};
        case Index::kNotInteger: return {false, 14};
      }
    }
    return {false, 14};
  }
}

// Stops at the parent of the last segment. A missing inner step lowers OK without an error number,
// whereas deleting an absent member of an existing object succeeds.
JsonResult JSONDELETEPATH(int64_t n, const std::string& path) {
  JsonValue* cur = json_slot(n);
  if (!cur) return {false, 43};
  std::string rest = json_normalize_path(path);
  std::string seg = JSONPATHHEAD(rest);
  while (!seg.empty() && !rest.empty()) {
    cur = step(cur, seg);
    if (!cur) return {false, 0};
    seg = JSONPATHHEAD(rest);
  }
  if (cur->is_object()) {
    JSONDELMEMBER(*cur, seg);
    return {};
  }
  size_t index = 0;
  if (cur->is_array() && array_index(seg, cur->size(), index) == Index::kValid) {
    // Later elements move down by one, so a script deleting several indexes has to go from the
    // highest to the lowest.
    cur->erase(index);
    return {};
  }
  return {false, 14};
}

JsonResult JSONADDITEM(int64_t n, const std::string& path, const std::string& value) {
  JsonValue* found = JSONFINDPATH(n, path);
  if (!found) {
    // A missing target is created as an empty array. An empty slot also arrives here, and
    // JSONSETPATH then returns 43.
    JsonResult r = JSONSETPATH(n, path, "[]", true);
    if (r.error != 0) return r;
    // JSONSETPATH reports only success or failure, so the new array has to be looked up again.
    found = JSONFINDPATH(n, path);
  }
  if (found && found->is_array()) {
    // The value is appended as a JSON string, never parsed. An existing target that is not an
    // array is left unchanged and gives 14.
    found->push_back(value);
    return {};
  }
  return {false, 14};
}

std::string JSONVALUETEXT(const JsonValue* v) {
  if (!v) return {};
  switch (v->type()) {
    case JsonValue::value_t::number_integer: return std::to_string(v->get<int64_t>());
    // Kept apart from the signed case because values above INT64_MAX, such as
    // 18446744073709551615, would come out wrong as int64_t.
    case JsonValue::value_t::number_unsigned: return std::to_string(v->get<uint64_t>());
    case JsonValue::value_t::number_float: {
      const double d = v->get<double>();
      return std::isfinite(d) ? ZRNFLOATG(d) : std::string();
    }
    case JsonValue::value_t::string: return v->get<std::string>();
    case JsonValue::value_t::boolean: return v->get<bool>() ? "1" : "0";
    case JsonValue::value_t::object:
    case JsonValue::value_t::array: return json_format(*v, false);
    default: return {};
  }
}

bool json_save_file(const JsonValue& doc, const std::string& os_path, bool pretty) {
  std::string text = json_format(doc, pretty);
  text += '\n';
  // Write failures arrive as exceptions and become false here, so SAVEFILE lowers OK instead of
  // ending the script.
  try {
    write_file_atomically(os_path, text, os_path);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace zrn
