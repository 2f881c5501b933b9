// Recording requests of the commands. The microphone layer is not part of this library yet, so
// the microphone never counts as open: a start takes the no-microphone path.
#pragma once

#include <cstdint>

namespace zrn::voice {

bool STARTRECORDING(int32_t trigger, bool quiet);
void STOPRECORDING();
void CANCELRECORDING();

}  // namespace zrn::voice
