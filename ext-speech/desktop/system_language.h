// The user's language as the environment states it, for scripts that pick their texts.
#pragma once

#include <string>

namespace zrn::voice {

// The first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is set, as two
// lower-case letters; empty for the C or POSIX locale or when none is set.
std::string SYSLANGCODE();

}  // namespace zrn::voice
