/*
 * Narrows the codec's check result to one bool, so callers learn that a script failed but not
 * which check refused it.
 */
#include "engine/run/script_decode.h"

#include "engine/codec/compiled_script.h"

namespace zrn {

bool DECODESCRIPT(const std::string& blob, std::vector<std::string>& lines) {
  return codec::unpack_compiled_script(blob, lines) == codec::ScriptCheck::kOk;
}

}  // namespace zrn
