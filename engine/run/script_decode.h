// Unpacking of the compiled script a run receives: head and size check, decode, header check,
// header removal and line restoring.
#pragma once

#include <string>
#include <vector>

namespace zrn {

// True with the script lines (header removed, line 0 = first script line) in `lines`; false when
// the script is corrupt: a head shorter than it needs, a packed size outside 60-999000 or longer
// than the script, a damaged stream (a character above 255, text beyond the decode bound) or a
// header that fails its check. Never reads outside `blob`.
bool DECODESCRIPT(const std::string& blob, std::vector<std::string>& lines);

}  // namespace zrn
