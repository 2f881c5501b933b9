// Binding the engine library's entry points, the default records and the device choice.
#include "ext-speech/engine/engine_binding.h"

#include <ggml-backend.h>

#include "ext-speech/os/os_system.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr uint64_t kGpuFreeNeeded = 1572864000ull;  // 1,500 MiB

// Decides whether a missing symbol sets the error text or is passed over quietly.
enum class Lookup { kReported, kSilent };

// Overwrites the slot even with null, so binding again leaves no pointer from an earlier lookup.
// The slots passed here take their types from whisper.h by decltype, which keeps the cast in step
// with the header's signatures.
template <typename Fn>
bool bind(void* handle, const char* name, Fn& slot, Lookup lookup) {
  slot = reinterpret_cast<Fn>(LIBSYMBOL(handle, name));
  if (slot == nullptr && lookup == Lookup::kReported) {
    SETERROR(std::string("whisper.dll: ") + name + " not found");
  }
  return slot != nullptr;
}

// The ggml symbols come from the engine's own dependencies: its handle finds them, and failing
// that the handle of the library loaded last.
template <typename Fn>
Fn backend_symbol(const char* name) {
  void* p = LIBSYMBOL(ENGINE().ENGINEHANDLE, name);
  if (p == nullptr) p = LIBSYMBOL(LASTLIB(), name);
  return reinterpret_cast<Fn>(p);
}

}  // namespace

EngineState& ENGINE() {
  static EngineState* e = new EngineState;
  return *e;
}

// Uses `ok &= bind(...)` rather than `&&`, so each lookup runs even after one has failed. Only the
// eight required entry points feed `ok`; ENGINEREADY tests the same eight, so the two lists must
// change together.
bool BINDENGINE(void* h) {
  TEngineFn& f = ENGINE().ENGINEFN;
  const Lookup r = Lookup::kReported;
  const Lookup s = Lookup::kSilent;
  bool ok = true;
  ok &= bind(h, "whisper_context_default_params_by_ref", f.context_default_params_by_ref, r);
  ok &= bind(h, "whisper_init_from_file_with_params", f.init_from_file_with_params, r);
  bind(h, "whisper_free", f.free, r);  // without it contexts are never freed
  ok &= bind(h, "whisper_full_default_params_by_ref", f.full_default_params_by_ref, r);
  ok &= bind(h, "whisper_full", f.full, r);
  ok &= bind(h, "whisper_full_n_segments", f.full_n_segments, r);
  ok &= bind(h, "whisper_full_get_segment_text", f.full_get_segment_text, r);
  ok &= bind(h, "whisper_full_lang_id", f.full_lang_id, r);
  ok &= bind(h, "whisper_lang_str", f.lang_str, r);
  bind(h, "whisper_log_set", f.log_set, r);
  bind(h, "whisper_tokenize", f.tokenize, s);
  // Token probabilities are used all five or not at all.
  bool tokens = bind(h, "whisper_full_n_tokens", f.full_n_tokens, s);
  tokens &= bind(h, "whisper_full_get_token_text", f.full_get_token_text, s);
  tokens &= bind(h, "whisper_full_get_token_id", f.full_get_token_id, s);
  tokens &= bind(h, "whisper_full_get_token_p", f.full_get_token_p, s);
  tokens &= bind(h, "whisper_token_eot", f.token_eot, s);
  // A partly bound set is cleared as a whole, so testing one of the five pointers is enough to
  // know about the others.
  if (!tokens) {
    f.full_n_tokens = nullptr;
    f.full_get_token_text = nullptr;
    f.full_get_token_id = nullptr;
    f.full_get_token_p = nullptr;
    f.token_eot = nullptr;
  }
  bind(h, "whisper_free_params", f.free_params, s);
  bind(h, "whisper_free_context_params", f.free_context_params, s);
  // Does not count towards the result; the loader skips the call when this is null.
  f.backend_load_all_from_path =
      backend_symbol<void (*)(const char*)>("ggml_backend_load_all_from_path");
  return ok;
}

bool ENGINEREADY() {
  const TEngineFn& f = ENGINE().ENGINEFN;
  return ENGINE().ENGINEHANDLE != nullptr && f.context_default_params_by_ref != nullptr &&
         f.init_from_file_with_params != nullptr && f.full_default_params_by_ref != nullptr &&
         f.full != nullptr && f.full_n_segments != nullptr &&
         f.full_get_segment_text != nullptr && f.full_lang_id != nullptr &&
         f.lang_str != nullptr;
}

// On false `out` is left as it was, so the result must be checked before the record is used.
// Pointer members are copied as bare pointers, not with what they point to.
bool CONTEXTDEFAULTS(whisper_context_params& out) {
  const TEngineFn& f = ENGINE().ENGINEFN;
  if (f.context_default_params_by_ref == nullptr) return false;
  whisper_context_params* p = f.context_default_params_by_ref();
  if (p == nullptr) return false;
  out = *p;
  if (f.free_context_params != nullptr) f.free_context_params(p);
  return true;
}

// Works like CONTEXTDEFAULTS, with the strategy deciding which set of defaults the engine fills
// in.
bool FULLDEFAULTS(whisper_sampling_strategy strategy, whisper_full_params& out) {
  const TEngineFn& f = ENGINE().ENGINEFN;
  if (f.full_default_params_by_ref == nullptr) return false;
  whisper_full_params* p = f.full_default_params_by_ref(strategy);
  if (p == nullptr) return false;
  out = *p;
  if (f.free_params != nullptr) f.free_params(p);
  return true;
}

// An unknown count becomes 4, fewer than 4 cores are doubled up to at most 4, and the result is
// capped at 8. So 1 core gives 2 threads, 2 or 3 give 4, 6 gives 6 and 16 gives 8.
int32_t engine_threads_for(int32_t p) {
  if (p <= 0) p = 4;
  int32_t n = p >= 4 ? p : (2 * p < 4 ? 2 * p : 4);
  if (n < 1) n = 1;
  if (n > 8) n = 8;
  return n;
}

int32_t ENGINETHREADS() { return engine_threads_for(PHYSICALCORES()); }

// Walks the ggml devices in their own order and returns the description of the first GPU that
// qualifies. The loader treats a non-empty name as leave to use the GPU. Backends must be loaded
// before this call, or their devices are not in the list.
std::string PICKGPU() {
  using CountFn = size_t (*)();
  using GetFn = ggml_backend_dev_t (*)(size_t);
  using TypeFn = enum ggml_backend_dev_type (*)(ggml_backend_dev_t);
  using DescriptionFn = const char* (*)(ggml_backend_dev_t);
  using MemoryFn = void (*)(ggml_backend_dev_t, size_t*, size_t*);
  const auto count = backend_symbol<CountFn>("ggml_backend_dev_count");
  const auto get = backend_symbol<GetFn>("ggml_backend_dev_get");
  const auto type = backend_symbol<TypeFn>("ggml_backend_dev_type");
  const auto description = backend_symbol<DescriptionFn>("ggml_backend_dev_description");
  const auto memory = backend_symbol<MemoryFn>("ggml_backend_dev_memory");
  if (count == nullptr) LOGLINE("[Sonvex] ggml_backend_dev_count not found\r\n");
  // `memory` is left out of this check: without it the sizes stay 0 and a GPU counts as one with
  // unreported memory.
  if (count == nullptr || get == nullptr || type == nullptr || description == nullptr) return {};
  const size_t n = count();
  for (size_t i = 0; i < n; ++i) {
    ggml_backend_dev_t dev = get(i);
    if (dev == nullptr) continue;
    const int32_t kind = static_cast<int32_t>(type(dev));
    const char* text = description(dev);
    const std::string name = text != nullptr ? text : "";
    LOGLINE("[Sonvex] device " + decimal(static_cast<int64_t>(i)) + " type " + decimal(kind) +
            " " + name + "\r\n");
    // Other kinds of device are logged above but not chosen.
    if (kind != GGML_BACKEND_DEVICE_TYPE_GPU) continue;
    size_t free_bytes = 0;
    size_t total_bytes = 0;
    if (memory != nullptr) memory(dev, &free_bytes, &total_bytes);
    LOGLINE("[Sonvex] GPU " + name + " free " + decimal(static_cast<int64_t>(free_bytes / 1048576)) +
            " MB\r\n");
    // A total of 0 means the size is unknown, and the GPU is accepted. With a known total and
    // 1,400 MiB free, 1468006400 is below the limit and the next device is tried.
    if (total_bytes == 0 || free_bytes >= kGpuFreeNeeded) return name;
  }
  return {};
}

// Has the signature whisper_log_set expects. The level is ignored and the text is passed on
// without an added line end.
void ENGINELOG(ggml_log_level, const char* text, void*) {
  if (text != nullptr) LOGLINE(text);
}

}  // namespace zrn::voice
