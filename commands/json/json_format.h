// The JSON text every part of the runtime writes: compact, or pretty with a two-blank step,
// " : " between name and value and empty arrays spread over two lines. Written without
// recursion, so any nesting depth is formatted.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace zrn {

using JsonValue = nlohmann::ordered_json;

std::string json_format(const JsonValue& value, bool pretty);
// The quoted form of a string or member name.
void json_append_quoted(std::string& out, std::string_view text);

}  // namespace zrn
