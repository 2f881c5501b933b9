// Temporary folders and small file helpers shared by the ZIP tests.
#pragma once

#include <cstdlib>
#include <string>

#include "tests/common/test_files.h"

namespace zrn::test {

// Runs a shell command line built by the test itself (fixed tool names, temp paths).
inline int run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

}  // namespace zrn::test
