// The eight JSON document slots and what the JSON command and @JSON do with them: parse,
// find, set, delete and add by dotted path, value texts, saving. Paths: "[" reads as "." and
// "]" ends a segment, so items[2].name, items.2.name and items[2]name are the same.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/json/json_format.h"

namespace zrn {

constexpr int kJsonSlots = 8;
// Slot n is JSON[n - 1]; empty when it holds no document.
extern std::array<std::unique_ptr<JsonValue>, kJsonSlots> JSON;

// Deeper nesting than this is refused by the parser (OK false), so no later copy or
// destruction of a document can exhaust the stack.
constexpr size_t kJsonMaxDepth = 1000;

struct JsonResult {
  bool ok = true;
  int error = 0;  // an error number for ERRNO, 0 for none
};

// One JSON value from UTF-8 text; nullptr for a parse error, empty text or too deep nesting.
std::unique_ptr<JsonValue> json_parse(std::string_view text);

// The slot's document, or nullptr for a number outside 1 to 8 or an empty slot.
JsonValue* json_slot(int64_t n);
void json_reset_slots();

std::string json_normalize_path(const std::string& path);
// The segment before the first "."; path keeps the rest (empty when there was no ".").
std::string JSONPATHHEAD(std::string& path);

JsonValue* JSONFINDPATH(int64_t n, const std::string& path);
// The same lookup below any value (nullptr root finds nothing).
JsonValue* json_find(JsonValue* root, const std::string& path);
JsonResult JSONSETPATH(int64_t n, const std::string& path, const std::string& value, bool raw);
JsonResult JSONDELETEPATH(int64_t n, const std::string& path);
JsonResult JSONADDITEM(int64_t n, const std::string& path, const std::string& value);
// Removes the member of exactly that name, if there is one.
void JSONDELMEMBER(JsonValue& object, const std::string& name);
// Integers in decimal, doubles by ZRNFLOATG, strings bare, booleans "1"/"0", null and nothing
// empty, objects and arrays as compact JSON text.
std::string JSONVALUETEXT(const JsonValue* value);

// The formatted document followed by a line feed, through a temporary file renamed over the
// target (os_path is already translated); false when it cannot be written.
bool json_save_file(const JsonValue& doc, const std::string& os_path, bool pretty);

}  // namespace zrn
