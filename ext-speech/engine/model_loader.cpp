// The loader threads. ENGINELOCK is held while a context is replaced; STATELOCK only briefly
// inside it (lock order: ENGINELOCK, then STATELOCK), and every event is posted after both
// are left.
#include "ext-speech/engine/model_loader.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "ext-speech/audio/microphone.h"
#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/os/os_files.h"
#include "ext-speech/os/os_system.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"

namespace zrn::voice {
namespace {

constexpr const char* kVadFile = "ggml-silero-v5.1.2.bin";
constexpr const char* kEngineFile = "libwhisper.so";
constexpr int kWarmupSamples = 17600;  // 1.1 s at 16 kHz
// The limit is inclusive: a prompt of exactly 220 tokens still fits.
constexpr int32_t kPromptTokenLimit = 220;
// Well above the prompt limit, so a text that overflows this buffer is too long in any case.
constexpr int kTokenRoom = 1024;

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Set when the process starts to exit: a running warm-up stops at its next check.
std::atomic<bool> g_exiting{false};

// The engine polls this during a run; true makes it give up, which lets the thread leave
// ENGINELOCK soon.
bool abort_when_exiting(void*) { return g_exiting.load(); }


// Tests presence only; a directory of that name counts too.
bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// The voice-detection model: beside the program, in the engine folder, or in the bundle's
// resources next to it.
std::string find_vad_model(const std::string& engine_dir) {
  const std::string dir = with_separator(engine_dir);
  const std::string candidates[] = {
      with_separator(PROGRAMFOLDER()) + kVadFile,
      dir + kVadFile,
      dir + "../Resources/" + kVadFile,
  };
  // The first match wins, so a file beside the program hides one in the engine folder.
  for (const std::string& c : candidates) {
    if (exists(c)) return c;
  }
  return {};
}

// Runs the engine once over silence so that first-use costs are paid here and not in the first
// real recognition. The outcome is ignored, because a failed warm-up does not make the model
// unusable. The caller holds ENGINELOCK.
void warm_up(whisper_context* ctx, const whisper_full_params& defaults, bool on_gpu) {
  whisper_full_params p = defaults;
  p.n_threads = ENGINETHREADS();
  p.no_timestamps = true;
  p.print_progress = false;
  p.language = "fr";
  // A shorter encoder context makes the run cheaper on the CPU.
  if (!on_gpu) p.audio_ctx = 384;
  p.abort_callback = abort_when_exiting;
  p.abort_callback_user_data = nullptr;
  // Shared by all warm-ups and never freed, so it stays valid for a run still going while the
  // process exits.
  static const std::vector<float>* silence = new std::vector<float>(kWarmupSamples, 0.0f);
  ENGINE().ENGINEFN.full(ctx, p, silence->data(), kWarmupSamples);
}

// Takes the pointer by reference and clears it, so a second call does nothing.
void free_context(whisper_context*& ctx) {
  if (ctx != nullptr && ENGINE().ENGINEFN.free != nullptr) ENGINE().ENGINEFN.free(ctx);
  ctx = nullptr;
}

// Step 4: the engine library, once per process.
bool load_engine_library() {
  EngineState& e = ENGINE();
  std::string dir;
  {
    StateGuard lock(STATELOCK());
    dir = VS().ENGINEDIR;
  }
  LOGLINE("[Sonvex] engine " + dir + "\r\n");
  void* handle = LIBLOAD(dir + kEngineFile);
  if (handle == nullptr) {
    const int err = LASTERROR();
    SETERROR("Cannot load whisper.dll (" + decimal(err) + ")");
    return false;
  }
  // Once now, for the library's own statics, and again below for those of its backends, which
  // the next steps create.
  std::atexit(ENGINEEXIT);
  e.ENGINEHANDLE = handle;
  e.library_loaded.store(true);
  BINDENGINE(handle);
  // Set before the backends load, so that their messages reach the log too.
  if (e.ENGINEFN.log_set != nullptr) e.ENGINEFN.log_set(ENGINELOG, nullptr);
  if (e.ENGINEFN.backend_load_all_from_path != nullptr) {
    // The folder arrives with a trailing slash, which is dropped here: "/opt/engine/" becomes
    // "/opt/engine", while the root "/" stays.
    std::string bare = dir;
    if (bare.size() > 1 && bare.back() == '/') bare.pop_back();
    e.ENGINEFN.backend_load_all_from_path(bare.c_str());
  }
  // Must follow the backend loading, which is what registers the devices to choose from.
  const std::string gpu = PICKGPU();
  // Exit handlers run in reverse order of registration, so this one runs ahead of the destructors
  // the backends have just registered.
  std::atexit(ENGINEEXIT);
  StateGuard lock(STATELOCK());
  VS().GPUNAME = gpu;
  return true;
}

// Steps 5 to 8 under ENGINELOCK; true when the main model is loaded.
bool load_main_model() {
  EngineState& e = ENGINE();
  if (e.ENGINEHANDLE == nullptr && !load_engine_library()) return false;
  // A library bound earlier without its required entry points: report them again.
  if (!ENGINEREADY() && !BINDENGINE(e.ENGINEHANDLE)) return false;
  if (!ENGINEREADY()) return false;

  // Checks the library found at run time against the header's layout. If the fields had moved,
  // `language` and `n_threads` would hardly read as "en" and a number from 1 to 256.
  whisper_full_params greedy {};
  const bool have_defaults = FULLDEFAULTS(WHISPER_SAMPLING_GREEDY, greedy);
  if (!have_defaults || greedy.language == nullptr || std::strcmp(greedy.language, "en") != 0 ||
      greedy.n_threads < 1 || greedy.n_threads > 256) {
    SETERROR("whisper.dll: unexpected version (parameters layout)");
    return false;
  }

  // The old model goes before the new one is loaded, so both never occupy memory together. If a
  // later step fails, no main model is left.
  free_context(e.MAINCONTEXT);
  std::string model;
  std::string gpu;
  bool want_gpu;
  {
    StateGuard lock(STATELOCK());
    model = VS().MODELPATH;
    gpu = VS().GPUNAME;
    want_gpu = VS().WANTGPU;
  }
  whisper_context_params cp {};
  if (!CONTEXTDEFAULTS(cp)) {
    SETERROR("Cannot load the model: " + model);
    return false;
  }
  cp.use_gpu = want_gpu && !gpu.empty();
  whisper_context* ctx = e.ENGINEFN.init_from_file_with_params(model.c_str(), cp);
  // One more try on the CPU when the GPU attempt fails; `cp.use_gpu` then holds the device really
  // used, and the live model follows it.
  if (ctx == nullptr && cp.use_gpu) {
    cp.use_gpu = false;
    ctx = e.ENGINEFN.init_from_file_with_params(model.c_str(), cp);
  }
  e.USINGGPU = cp.use_gpu;
  const std::string device = e.USINGGPU ? gpu : "CPU";
  {
    StateGuard lock(STATELOCK());
    VS().DEVICENAME = device;
  }
  if (ctx == nullptr) {
    SETERROR("Cannot load the model: " + model);
    return false;
  }
  e.MAINCONTEXT = ctx;
  // Registered once per process and after both ENGINEEXIT handlers, so at exit it runs first and
  // frees the contexts while the engine is still intact.
  if (!e.exit_handler_registered) {
    e.exit_handler_registered = true;
    std::atexit(UNLOADMODELS);
  }
  LOGLINE("[Sonvex] model " + model + " on " + device + "\r\n");
  // The GPU is warmed with beam search and the CPU with greedy search. Missing beam defaults only
  // skip the warm-up; the model still counts as loaded.
  if (e.USINGGPU) {
    whisper_full_params beam {};
    if (FULLDEFAULTS(WHISPER_SAMPLING_BEAM_SEARCH, beam)) {
      warm_up(ctx, beam, true);
      warm_up(ctx, beam, true);
    }
  } else {
    warm_up(ctx, greedy, false);
  }
  return true;
}

// Settles the engine folder, finds the voice-detection file, then loads the model under
// ENGINELOCK. The status is set before VOICEREADY is posted, so whoever handles the event finds
// the final state. The event is posted after a failure too.
void model_loader(void*) {
  std::string dir;
  std::string model;
  {
    StateGuard lock(STATELOCK());
    // The default engine folder is the model's, settled before anything is looked for in it.
    if (!ENGINE().library_loaded.load() && VS().ENGINEDIR.empty()) {
      // A model named without a folder lies in the current one, not in the root folder.
      VS().ENGINEDIR = folder_of(VS().MODELPATH);
      if (VS().ENGINEDIR.empty()) VS().ENGINEDIR = "./";
    }
    VS().ENGINEDIR = with_separator(VS().ENGINEDIR);
    dir = VS().ENGINEDIR;
  }
  const std::string vad = find_vad_model(dir);
  if (vad.empty()) LOGLINE("[Sonvex] voice detection file not found\n");
  {
    StateGuard lock(STATELOCK());
    VS().VADPATH = vad;
  }
  bool done = false;
  {
    std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
    try {
      done = load_main_model();
    } catch (const std::exception& ex) {
      SETERROR(std::string("Loading the model: ") + ex.what());
      done = false;
    } catch (...) {
      SETERROR("Loading the model: unknown error");
      done = false;
    }
  }
  SETSTATUS(done ? "READY" : "NOMODEL");
  if (done) STARTPOLLTHREAD();
  POSTEVENT("VOICEREADY");
}

void live_model_loader(void*) {
  std::string path;
  {
    StateGuard lock(STATELOCK());
    path = VS().LIVEMODELPATH;
  }
  // Waits for the main model, sleeping up to 1200 times 250 ms, which is 300 seconds. Both locks
  // are released before each sleep, since the main loader needs ENGINELOCK to make progress.
  for (int i = 0; i < 1200; ++i) {
    bool ready;
    {
      std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
      StateGuard lock(STATELOCK());
      ready = ENGINE().MAINCONTEXT != nullptr && VS().STATUSTEXT != "LOADING" &&
              VS().STATUSTEXT != "NOMODEL";
    }
    if (ready) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
  }
  std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
  EngineState& e = ENGINE();
  std::string current;
  std::string status;
  {
    // Read again because SETLIVEMODEL may have changed the path during the wait. If it went from A
    // to B and back to A, two threads want A: the first loads it and the second stops at
    // LIVECONTEXT.
    StateGuard lock(STATELOCK());
    current = VS().LIVEMODELPATH;
    status = VS().STATUSTEXT;
  }
  if (e.MAINCONTEXT == nullptr || current != path || e.LIVECONTEXT != nullptr) {
    LOGLINE(std::string("[Sonvex] live model not loaded: model ") +
            (e.MAINCONTEXT != nullptr ? "ok" : "missing") + ", status " + status + ", " +
            (current == path ? "same file" : "file changed") + "\r\n");
    return;
  }
  const int64_t start = TICKS();
  whisper_context_params cp {};
  whisper_context* ctx = nullptr;
  if (CONTEXTDEFAULTS(cp)) {
    cp.use_gpu = e.USINGGPU;
    ctx = e.ENGINEFN.init_from_file_with_params(path.c_str(), cp);
  }
  whisper_full_params greedy {};
  // Also reached when the context loaded but the defaults did not; free_context accepts null, so
  // both cases share this path.
  if (ctx == nullptr || !FULLDEFAULTS(WHISPER_SAMPLING_GREEDY, greedy)) {
    free_context(ctx);
    LOGLINE("[Sonvex] live model: cannot load " + path + "\r\n");
    return;
  }
  // The false only selects the shorter encoder context; the model stays on the device chosen
  // above.
  warm_up(ctx, greedy, false);
  e.LIVECONTEXT = ctx;
  LOGLINE("[Sonvex] live model " + path + ", " + decimal(TICKS() - start) + " ms\r\n");
}

// Number of prompt tokens, negative on a tokenizer error.
int32_t token_count(const std::string& text) {
  // Needs a bound tokenizer and a main context, which FITPROMPT checks before calling.
  std::vector<whisper_token> tokens(kTokenRoom);
  return ENGINE().ENGINEFN.tokenize(ENGINE().MAINCONTEXT, text.c_str(), tokens.data(),
                                    kTokenRoom);
}

}  // namespace

// Takes ENGINELOCK and keeps it, so no other thread can enter the engine while its statics are
// destroyed. The flag is set first, or a running warm-up could hold up the exit. The mutex is
// recursive, so the second registered call passes on the same thread.
void ENGINEEXIT() {
  g_exiting.store(true);
  ENGINELOCK().lock();
}

// Keeps the slash: "models/a.bin" gives "models/", and "a.bin" gives an empty string.
std::string folder_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// An empty folder becomes "/", the root, which is why model_loader puts "./" in its place first.
std::string with_separator(const std::string& folder) {
  if (!folder.empty() && folder.back() == '/') return folder;
  return folder + "/";
}

// True only says that the thread was started; the outcome of the load comes with VOICEREADY.
bool STARTMODELLOADER() {
  uint32_t id = 0;
  return THREADCREATE(model_loader, nullptr, id) != 0;
}

void SETLIVEMODEL(const std::string& path) {
  {
    StateGuard lock(STATELOCK());
    if (path == VS().LIVEMODELPATH) return;
  }
  {
    // The path changes and the old context goes under one hold of ENGINELOCK, so a loader thread
    // never sees the new path with the old model. An empty path only unloads.
    std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
    {
      StateGuard lock(STATELOCK());
      VS().LIVEMODELPATH = path;
    }
    free_context(ENGINE().LIVECONTEXT);
  }
  LOGLINE("[Sonvex] live model asked: " + path + "\r\n");
  if (!path.empty()) {
    uint32_t id = 0;
    THREADCREATE(live_model_loader, nullptr, id);
  }
}

// Splits the prompt at ", " and keeps as many leading items as fit the token limit. Empty items
// are dropped, so "Anna, , Berlin" has a total of 2. The caller must hold ENGINELOCK, as the main
// context is used for counting.
FittedPrompt FITPROMPT(const std::string& prompt) {
  FittedPrompt out;
  out.prompt = prompt;
  if (prompt.empty()) return out;
  std::vector<std::string> items;
  size_t start = 0;
  while (true) {
    const size_t cut = prompt.find(", ", start);
    const std::string item =
        trimmed(prompt.substr(start, cut == std::string::npos ? std::string::npos : cut - start));
    if (!item.empty()) items.push_back(item);
    if (cut == std::string::npos) break;
    start = cut + 2;
  }
  out.total = static_cast<int32_t>(items.size());
  out.kept = out.total;
  // Without a way to count, the prompt is returned unchanged and all items count as kept.
  if (ENGINE().ENGINEFN.tokenize == nullptr || ENGINE().MAINCONTEXT == nullptr) return out;
  const int32_t whole = token_count(prompt);
  if (whole >= 0 && whole <= kPromptTokenLimit) return out;
  out.prompt.clear();
  out.kept = 0;
  std::string candidate;
  for (const std::string& item : items) {
    candidate += item;
    if (item.back() != ',') candidate += ',';
    candidate += ' ';
    // The whole candidate is counted each time, because token counts of separate items need not
    // add up. The first item that does not fit ends the loop; later, shorter ones are not tried.
    const int32_t n = token_count(candidate);
    if (n < 0 || n > kPromptTokenLimit) break;
    out.prompt = candidate;
    ++out.kept;
  }
  return out;
}

std::string FITFUNCTION(const std::string& text) {
  std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
  // Empty means that nothing could be counted, which a caller can tell apart from "0".
  if (ENGINE().ENGINEFN.tokenize == nullptr || ENGINE().MAINCONTEXT == nullptr) return {};
  return decimal(FITPROMPT(text).kept);
}

void UNLOADMODELS() {
  // Set before waiting for ENGINELOCK, so a warm-up that holds it stops early. STATELOCK is left
  // again before ENGINELOCK is taken, which keeps the lock order.
  g_exiting.store(true);
  {
    StateGuard lock(STATELOCK());
    ++VS().LIVEGEN;
  }
  std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
  free_context(ENGINE().LIVECONTEXT);
  free_context(ENGINE().MAINCONTEXT);
}

}  // namespace zrn::voice
