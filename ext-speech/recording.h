// Recording state changes requested by the commands and driven by the poll thread: start with
// the pre-roll, stop after a 300 ms tail, cancel, finish (samples handed to the final
// recognition), and a WAV file played as if it were spoken.
#pragma once

#include <cstdint>

namespace zrn::voice {

bool STARTRECORDING(int32_t trigger, bool quiet);
void STOPRECORDING();
void CANCELRECORDING();
// Poll thread only, once STOPAT has passed.
void FINISHRECORDING();
// With STATELOCK held.
void RESETLIVESTATE(int32_t trigger);
// FILE ... LIVE, after FLOATBUF has been loaded: plays it as a running, announced recording.
void PLAYFILE();

}  // namespace zrn::voice
