// The library's exported names and its start-up step.
#include <cstdint>

#include "ext-speech/voice_entry.h"
#include "ext-speech/voice_state.h"

namespace {

// Gives the host its C entry points, each a thin forwarder into zrn::voice, and runs VOICEINIT
// from a constructor, so start-up happens while the library is being loaded, before the host can
// call an exported name. Init drops its first and third arguments and passes on the rest.
__attribute__((constructor)) void library_start() { zrn::voice::VOICEINIT(); }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) const char* Init(uintptr_t, ExtPostEventProc post,
                                                        const char*, int32_t* mp, int32_t* bs) {
  return zrn::voice::voice_init(post, mp, bs);
}

__attribute__((visibility("default"))) int32_t CommandProc(const char* block) {
  return zrn::voice::voice_command(block);
}

__attribute__((visibility("default"))) const char* FuncProc(const char* block) {
  return zrn::voice::voice_function(block);
}

__attribute__((visibility("default"))) int32_t StatProc(void) {
  return zrn::voice::voice_status();
}

}  // extern "C"
