// libFuzzer target: JSON parsing with the nesting cap, then both text forms, then a re-parse of
// the compact form, which must give an equal document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "commands/json/json_doc.h"
#include "commands/json/json_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<zrn::JsonValue> v = zrn::json_parse(text);
  if (!v) return 0;
  const std::string compact = zrn::json_format(*v, false);
  zrn::json_format(*v, true);
  std::unique_ptr<zrn::JsonValue> again = zrn::json_parse(compact);
  // NaN cannot come out of the parser, so a document always equals its own re-read text.
  if (!again || *again != *v) std::abort();
  return 0;
}
