// Loading the engine library and the models on worker threads, the live model, the prompt
// fitting that needs the main context, and the clean-up at process exit.
#pragma once

#include <cstdint>
#include <string>

namespace zrn::voice {

// LOAD after its checks: starts the loader thread; false when no thread could be started.
bool STARTMODELLOADER();
// LIVEMODEL: stores a new path, frees the loaded live context and loads the new one.
void SETLIVEMODEL(const std::string& path);

struct FittedPrompt {
  std::string prompt;
  int32_t kept = 0;
  int32_t total = 0;
};
// Cuts a prompt to what fits the engine's prompt limit. The caller holds ENGINELOCK (and no
// STATELOCK) so that the main context cannot be freed while it is used.
FittedPrompt FITPROMPT(const std::string& prompt);
// FIT's answer: kept items, or "" while no main model or no tokenizer is loaded. Takes
// ENGINELOCK itself; call it without STATELOCK.
std::string FITFUNCTION(const std::string& text);

// Frees both contexts and leaves them empty (recognitions waiting on ENGINELOCK then find
// none). Registered as a process-exit handler by the first successful load.
void UNLOADMODELS();

// Process exit: waits until no thread is inside the engine (a running warm-up stops early) and
// then keeps ENGINELOCK, so that none enters it again while the engine is torn down. Registered
// right after the engine library is loaded and again after its backends are set up, so that one
// of them runs before the destructors of whatever the engine created by then. (Registering it at
// library start as well made things worse: exit then stalls half-way while the loader still
// calls into the host.)
void ENGINEEXIT();

// The folder part of a path with its "/"; "" when it has none.
std::string folder_of(const std::string& path);
// The path with "/" at the end, added only when missing.
std::string with_separator(const std::string& folder);

}  // namespace zrn::voice
