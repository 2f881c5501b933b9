// The recognition engine, bound at run time: its entry points by name, the default records,
// the GPU choice and the CPU thread count. Guarded by ENGINELOCK.
#pragma once

#include <whisper.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace zrn::voice {

// The record layout this extension was written against.
static_assert(sizeof(whisper_context_params) == 48, "engine context record changed");
static_assert(sizeof(whisper_full_params) == 304, "engine parameter record changed");

struct TEngineFn {
  decltype(&whisper_context_default_params_by_ref) context_default_params_by_ref = nullptr;
  decltype(&whisper_init_from_file_with_params) init_from_file_with_params = nullptr;
  decltype(&whisper_free) free = nullptr;
  decltype(&whisper_full_default_params_by_ref) full_default_params_by_ref = nullptr;
  decltype(&whisper_full) full = nullptr;
  decltype(&whisper_full_n_segments) full_n_segments = nullptr;
  decltype(&whisper_full_get_segment_text) full_get_segment_text = nullptr;
  decltype(&whisper_full_lang_id) full_lang_id = nullptr;
  decltype(&whisper_lang_str) lang_str = nullptr;
  decltype(&whisper_log_set) log_set = nullptr;
  decltype(&whisper_tokenize) tokenize = nullptr;
  decltype(&whisper_full_n_tokens) full_n_tokens = nullptr;
  decltype(&whisper_full_get_token_text) full_get_token_text = nullptr;
  decltype(&whisper_full_get_token_id) full_get_token_id = nullptr;
  decltype(&whisper_full_get_token_p) full_get_token_p = nullptr;
  decltype(&whisper_token_eot) token_eot = nullptr;
  // The default records are allocated by the engine; these give them back.
  decltype(&whisper_free_params) free_params = nullptr;
  decltype(&whisper_free_context_params) free_context_params = nullptr;
  void (*backend_load_all_from_path)(const char*) = nullptr;
};

struct EngineState {
  void* ENGINEHANDLE = nullptr;
  // Set once ENGINEHANDLE is; read without ENGINELOCK by LOAD, which must not wait for a
  // running recognition or live-model load just to learn whether the folder may still change.
  std::atomic<bool> library_loaded{false};
  TEngineFn ENGINEFN;
  whisper_context* MAINCONTEXT = nullptr;
  whisper_context* LIVECONTEXT = nullptr;
  bool USINGGPU = false;
  bool exit_handler_registered = false;
};

// Never destroyed (recognition threads may still use it while the process exits).
EngineState& ENGINE();

// Looks every entry point up; a reported one that is missing sets its error text. True when
// every required one is there.
bool BINDENGINE(void* handle);
bool ENGINEREADY();

// Copies of the engine's default records; the engine's own allocation is given back.
bool CONTEXTDEFAULTS(whisper_context_params& out);
bool FULLDEFAULTS(whisper_sampling_strategy strategy, whisper_full_params& out);

// Threads for a recognition run from the physical core count p (4 when unknown).
int32_t ENGINETHREADS();
int32_t engine_threads_for(int32_t physical_cores);

// The first GPU with enough free memory (or unreported memory); "" when none.
std::string PICKGPU();

// The log procedure handed to the engine.
void ENGINELOG(ggml_log_level level, const char* text, void* user_data);

}  // namespace zrn::voice
