// Final recognition. ENGINELOCK is held for the whole engine run; STATELOCK only for short
// reads and for the results, and VOICEDONE is posted after both are left.
#include "ext-speech/recognition/final_recognition.h"

#include <cmath>
#include <exception>
#include <mutex>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/engine/model_loader.h"
#include "ext-speech/os/os_threads.h"
#include "ext-speech/recognition/kept_recordings.h"
#include "ext-speech/recognition/token_correction.h"
#include "ext-speech/voice_args.h"
#include "ext-speech/voice_state.h"
#include "support/ascii.h"

namespace zrn::voice {
namespace {

using StateGuard = std::lock_guard<std::recursive_mutex>;

// Turns the recorded samples in the shared state into the final text. STARTFINAL trims and pads
// the buffer, sets BUSY and starts final_thread, which copies the samples, runs RECOGNIZE,
// publishes the results with READY and posts VOICEDONE. RECOGNIZE also serves live passes, which
// stop once LIVEGEN has moved on and set no error. It does not take ENGINELOCK itself, so its
// caller must hold it.
constexpr size_t kFrame = 320;  // 20 ms

// Returning true makes the engine stop. The generation travels as the pointer's value, not as an
// address, so no object has to outlive the call: a pass started with 7 stops once LIVEGEN is 8.
bool ABORTCHECK(void* user_data) {
  StateGuard lock(STATELOCK());
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(user_data)) != VS().LIVEGEN;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string without_blanks(const std::string& s) {
  size_t a = 0;
  size_t b = s.size();
  while (a < b && is_blank(s[a])) ++a;
  while (b > a && is_blank(s[b - 1])) --b;
  // An all-blank string leaves a equal to b and gives an empty result.
  return s.substr(a, b - a);
}

// A text that is only a note such as "[Music]" or "(silence)" is no text.
std::string without_note(const std::string& text) {
  if (text.empty()) return text;
  const bool opens = text.front() == '(' || text.front() == '[';
  const bool closes = text.back() == ')' || text.back() == ']';
  return opens && closes ? std::string() : text;
}

void final_thread(void*) {
  // Taken before the engine lock, so RESULTMS includes any wait for the engine.
  const int64_t start = TICKS();
  std::vector<float> samples;
  bool no_speech;
  {
    StateGuard lock(STATELOCK());
    // A copy, because the engine run happens without STATELOCK and the shared buffer may change
    // meanwhile.
    samples = VS().FLOATBUF;
    no_speech = VS().NOSPEECH;
  }
  RecognitionResult r;
  {
    std::lock_guard<std::recursive_mutex> engine(ENGINELOCK());
    r = RECOGNIZE(samples, no_speech, false, 0);
  }
  KeptSlot slot;
  std::string text;
  int64_t ms;
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    text = r.text;
    // SKIPTEXT goes in front: "hello" and a result of "world" give "hello world", and it stands
    // alone when this run found nothing.
    if (!s.SKIPTEXT.empty()) text = text.empty() ? s.SKIPTEXT : s.SKIPTEXT + " " + text;
    ms = TICKS() - start;
    s.RESULTTEXTOUT = text;
    s.RESULTLANG = r.language;
    s.RESULTMS = ms;
    // Skipped samples count as audio too: 48000 samples plus 16000 skipped give 64000 * 1000 /
    // 16000 = 4000 ms. Multiplying first keeps the parts of a second.
    s.RESULTAUDIOMS =
        (static_cast<int64_t>(samples.size()) + s.SKIPSAMPLES) * 1000 / 16000;
    // Both are used up here; left in place they would be added to the next result as well.
    s.SKIPSAMPLES = 0;
    s.SKIPTEXT.clear();
    // The slot is taken with the results: a new recording, REDO or KEEP may change the kept
    // samples, the folder and the index as soon as the status is READY.
    slot = RESERVEKEPTSLOT();
    // Set under the same lock as the results, so whoever sees READY while holding STATELOCK finds
    // them complete.
    s.STATUSTEXT = "READY";
  }
  LOGLINE("[Sonvex] final, " + decimal(ms) + " ms: " + text + "\r\n");
  try {
    KEEPRECORDING(slot, text);
  } catch (...) {
    // Keeping is for tuning only; the dictation's result stands, and nothing is named kept.
    StateGuard lock(STATELOCK());
    // The name is cleared only while it is still this slot's, for example "rec3" for index 3; a
    // newer recording may have put its own there.
    if (slot.keep && VS().KEPTNAME == "rec" + decimal(slot.index)) VS().KEPTNAME.clear();
  }
  POSTEVENT("VOICEDONE");
}

}  // namespace

// Cuts the quiet edges in place, or returns false with the samples untouched when they count as
// silence: fewer than five whole frames (1600 samples, 100 ms), or a peak below 0.006.
bool TRIMSILENCE(std::vector<float>& samples) {
  const size_t n = samples.size();
  const size_t frames = n / kFrame;
  if (frames < 5) return false;
  float peak = 0.0f;
  for (float v : samples) peak = std::fmax(peak, std::fabs(v));
  if (peak < 0.006f) return false;
  // The threshold follows the loudness but has a floor: a peak of 0.5 gives 0.04, while a peak of
  // 0.02 would give 0.0016 and is raised to 0.004.
  const float threshold = std::fmax(peak * 0.08f, 0.004f);
  int64_t first = -1;
  int64_t last = -1;
  for (size_t f = 0; f < frames; ++f) {
    float frame_peak = 0.0f;
    for (size_t i = f * kFrame; i < (f + 1) * kFrame; ++i) {
      frame_peak = std::fmax(frame_peak, std::fabs(samples[i]));
    }
    if (frame_peak >= threshold) {
      if (first < 0) first = static_cast<int64_t>(f);
      last = static_cast<int64_t>(f);
    }
  }
  // Possible even though the peak passed: the loudest samples may lie behind the last whole frame,
  // where the loop does not look.
  if (first < 0) return false;
  // Fifteen frames (300 ms) stay on both sides so that soft starts and endings survive. With first
  // = 20 and last = 40 the kept range is samples 1600 to 17920; the clamps hold it inside the
  // recording.
  const int64_t begin = std::max<int64_t>((first - 15) * static_cast<int64_t>(kFrame), 0);
  const int64_t end =
      std::min<int64_t>((last + 16) * static_cast<int64_t>(kFrame), static_cast<int64_t>(n));
  if (begin == 0 && end == static_cast<int64_t>(n)) return true;
  // The tail has to go first, since erasing the front would shift the samples and make end wrong.
  samples.erase(samples.begin() + end, samples.end());
  samples.erase(samples.begin(), samples.begin() + begin);
  return true;
}

void PADSHORT(std::vector<float>& samples) {
  if (samples.size() < kMinimumSamples) samples.resize(kMinimumSamples, 0.0f);
}

// Chooses the engine's audio context for n samples, where 0 means leaving its default. It takes 50
// positions per second plus 96 spare: 10 s gives 596, while 2 s gives 196 and is raised to 384. On
// the GPU, or from 1500 positions upwards, the answer is 0.
int32_t audio_context_for(int64_t n, bool main_context, bool on_gpu, const std::string& model) {
  int64_t a = n * 50 / 16000 + 96;
  if (a < 384) a = 384;
  const size_t slash = model.rfind('/');
  const std::string file = ascii_lower_copy(slash == std::string::npos ? model
                                                                        : model.substr(slash + 1));
  // Only the file name is searched, so a folder called "large" has no effect. For such a model in
  // the main context, 596 becomes 768.
  if (a < 768 && main_context && file.find("large") != std::string::npos) a = 768;
  return !on_gpu && a < 1500 ? static_cast<int32_t>(a) : 0;
}

// Exceptions become r.failed in here, because one that escaped from final_thread would end the
// whole process. On failure, and for no_speech, the text stays empty.
RecognitionResult RECOGNIZE(const std::vector<float>& samples, bool no_speech, bool live,
                            uint32_t generation) {
  RecognitionResult r;
  const int64_t n = static_cast<int64_t>(samples.size());
  try {
    std::string language;
    std::string prompt;
    std::string model;
    int32_t mode;
    {
      StateGuard lock(STATELOCK());
      language = VS().LANGSETTING;
      mode = live ? 0 : VS().RECMODE;
      prompt = mode == 1 ? VS().CMDPROMPT : VS().TALKPROMPT;
      model = VS().MODELPATH;
    }
    r.language = language;
    EngineState& e = ENGINE();
    // A live pass without a live context of its own falls back to the main one and keeps the
    // prompt. With one, it runs with the CPU settings and no prompt.
    const bool use_live = live && e.LIVECONTEXT != nullptr;
    if (use_live) prompt.clear();
    const FittedPrompt fitted = FITPROMPT(prompt);
    if (mode == 0 && !live) {
      StateGuard lock(STATELOCK());
      VS().PROMPTKEPT = fitted.kept;
      VS().PROMPTTOTAL = fitted.total;
    }
    whisper_context* ctx = use_live ? e.LIVECONTEXT : e.MAINCONTEXT;
    const bool on_gpu = use_live ? false : e.USINGGPU;
    if (ctx == nullptr || !ENGINEREADY()) {
      r.failed = true;
      if (!live) SETERROR("Recognition failed (-1)");
      return r;
    }
    whisper_full_params p {};
    if (!FULLDEFAULTS(on_gpu ? WHISPER_SAMPLING_BEAM_SEARCH : WHISPER_SAMPLING_GREEDY, p)) {
      r.failed = true;
      if (!live) SETERROR("Recognition failed (-1)");
      return r;
    }
    std::string vad;
    {
      StateGuard lock(STATELOCK());
      vad = VS().VADPATH;
    }
    if (on_gpu) {
      p.n_threads = 4;
      p.beam_search.beam_size = 5;
    } else {
      // The CPU path decodes greedily with one candidate, in place of the five beams used on the
      // GPU, to limit the work.
      p.n_threads = ENGINETHREADS();
      p.greedy.best_of = 1;
    }
    p.no_context = true;
    p.no_timestamps = true;
    p.print_special = false;
    p.print_progress = false;
    p.print_realtime = false;
    p.print_timestamps = false;
    p.suppress_blank = true;
    p.suppress_nst = true;
    // The parameters hold bare pointers into language, fitted and vad, so those strings must stay
    // alive and unchanged until the engine call returns.
    p.language = language.c_str();
    if (!fitted.prompt.empty()) p.initial_prompt = fitted.prompt.c_str();
    if (!vad.empty()) {
      p.vad = true;
      p.vad_model_path = vad.c_str();
      p.vad_params.speech_pad_ms = 200;
    }
    const int32_t audio_ctx = audio_context_for(n, !use_live, on_gpu, model);
    if (audio_ctx > 0) p.audio_ctx = audio_ctx;
    if (live) {
      p.abort_callback = ABORTCHECK;
      p.abort_callback_user_data = reinterpret_cast<void*>(static_cast<uintptr_t>(generation));
      // The engine retries a poor decode at temperatures raised by this step; 0 switches that off,
      // so a live pass decodes once.
      p.temperature_inc = 0.0f;
    }
    const TEngineFn& f = e.ENGINEFN;
    // Silence skips the engine, since speech models tend to invent words for it.
    const int code = no_speech ? 0 : f.full(ctx, p, samples.data(), static_cast<int>(n));
    if (code != 0) {
      r.failed = true;
      if (!live) SETERROR("Recognition failed (" + decimal(code) + ")");
      return r;
    }
    // Must come before the segments are read: nothing ran, so the context could still hold an
    // earlier recording's text.
    if (no_speech) return r;
    std::string text;
    const int segments = f.full_n_segments(ctx);
    for (int i = 0; i < segments; ++i) {
      const char* t = f.full_get_segment_text(ctx, i);
      if (t != nullptr) text += t;
    }
    int32_t fixed = 0;
    if (mode == 0 && !live) text = CORRECTRECOGNISED(f, ctx, text, fixed);
    if (!live) {
      // Written even when no correction ran, so that 0 replaces the count of the previous
      // recording.
      StateGuard lock(STATELOCK());
      VS().FIXEDCOUNT = fixed;
    }
    // Blanks go first because without_note looks only at the outermost characters: " [Music]" with
    // its leading blank would pass as text.
    r.text = without_note(without_blanks(text));
    const int id = f.full_lang_id(ctx);
    // A negative id leaves the configured language in the result.
    if (id >= 0) {
      const char* code_text = f.lang_str(id);
      if (code_text != nullptr) r.language = code_text;
    }
  } catch (const std::exception& ex) {
    r.failed = true;
    if (!live) SETERROR(std::string("Recognition: ") + ex.what());
  } catch (...) {
    r.failed = true;
    if (!live) SETERROR("Recognition: unknown error");
  }
  return r;
}

void STARTFINAL() {
  {
    StateGuard lock(STATELOCK());
    VoiceState& s = VS();
    // Trimming comes before padding, as it can leave the recording shorter than the minimum that
    // PADSHORT restores.
    s.NOSPEECH = !TRIMSILENCE(s.FLOATBUF);
    PADSHORT(s.FLOATBUF);
    // Set before the thread exists; afterwards it could overwrite the READY of a thread that
    // finished quickly.
    s.STATUSTEXT = "BUSY";
  }
  uint32_t id = 0;
  // Without a thread nothing else would end BUSY, so READY, the error and the event come from
  // here, and a host waiting for VOICEDONE still gets it.
  if (THREADCREATE(final_thread, nullptr, id) == 0) {
    SETSTATUS("READY");
    SETERROR("Cannot create the recognition thread");
    POSTEVENT("VOICEDONE");
  }
}

}  // namespace zrn::voice
