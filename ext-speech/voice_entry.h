// The four entry points as plain functions, so that tests can call them in-process; the library
// exports them under the host's names.
#pragma once

#include <cstdint>

#include "engine/ext/ext_interface.h"

namespace zrn::voice {

const char* voice_init(ExtPostEventProc post, int32_t* max_par, int32_t* buf_size);
int32_t voice_command(const char* block);
const char* voice_function(const char* block);
int32_t voice_status();

}  // namespace zrn::voice
