// VOICE LOAD through the shipped runtime and the signed extension, against the scripted stub
// engine: the binding, the layout check, the GPU choice and fallback, the warm-up call, every
// load error text and the log lines. Each case is its own process, as the engine library stays
// loaded for the life of one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ext-speech/engine/engine_binding.h"
#include "ext-speech/os/os_system.h"
#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {
namespace {

const std::string kBin = ZRN_TEST_BIN_DIR;
const std::string kStubs = ZRN_TEST_STUB_DIR;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void put(const std::string& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

struct LoadCase {
  TempDir dir;
  std::string engine_dir;  // holds the stub as libwhisper.so
  std::string model;

  explicit LoadCase(const std::string& variant = "full", const std::string& script = "") {
    engine_dir = dir.path() + "/engine";
    ::mkdir(engine_dir.c_str(), 0700);
    put(engine_dir + "/libwhisper.so", slurp(kStubs + "/stub_" + variant + "/libwhisper.so"));
    model = dir.path() + "/model.bin";
    put(model, "stub model");
    put(dir.path() + "/script.txt", script);
    // A silent microphone, so that the poll thread a load starts reports no device error.
    put(dir.path() + "/alsa.conf", "pcm.!default { type null }\n");
  }

  ScriptRun run(const std::string& body) const {
    RunOptions o;
    o.cwd = kBin;  // EXTERNAL finds the signed extension there
    o.env = {{"SONVEX_LOG", dir.path() + "/sonvex.log"},
             {"ZRN_STUB_WHISPER_LOG", dir.path() + "/stub.log"},
             {"ZRN_STUB_WHISPER_SCRIPT", dir.path() + "/script.txt"},
             {"ALSA_CONFIG_PATH", dir.path() + "/alsa.conf"}};
    return run_script("EXTERNAL zrnspeech70\n" + body, o);
  }
  // LOAD, its own outcome, the event, then the state after it (the stub may finish before the
  // next line, so the status right after LOAD is not shown).
  ScriptRun load(const std::string& folder, const std::string& device = "") const {
    return run("VOICE LOAD," + model + "," + folder + "," + device + "\n"
               "%Z = @OK()\n"
               "WRITELINE CONSOLE,load:%Z\n"
               "WAIT EVENT,20\n"
               "WRITELINE CONSOLE,@EVENT()\n"
               "WRITELINE CONSOLE,@VOICE(STATUS)|@VOICE(ERROR)|@VOICE(DEVICE)|@VOICE(GPU)\n");
  }
  std::string stub_log() const { return slurp(dir.path() + "/stub.log"); }
  std::string sonvex_log() const { return slurp(dir.path() + "/sonvex.log"); }
};

std::string warmup_line(const std::string& model, int strategy, int audio_ctx) {
  const int threads = zrn::voice::engine_threads_for(zrn::voice::PHYSICALCORES());
  return "full ctx=" + model + " strategy=" + std::to_string(strategy) +
         " n_threads=" + std::to_string(threads) +
         " no_timestamps=1 print_progress=0 language=fr audio_ctx=" + std::to_string(audio_ctx) +
         " samples=17600\n";
}

// A CPU load: every call the binding makes, in order, each default record given back, the
// greedy warm-up with a reduced audio context, and the log lines byte for byte.
TEST(EngineLoad, CpuLoadCallsAndLog) {
  const LoadCase c;
  const ScriptRun r = c.load(c.engine_dir);
  ASSERT_TRUE(r.packed) << r.pack_output;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "load:1\r\nVOICEREADY\r\nREADY||CPU|\r\n");
  EXPECT_EQ(c.stub_log(),
            "log_set user_data=null\n"
            "load_all_from_path " + c.engine_dir + "\n"
            "full_default_params_by_ref strategy=0\n"
            "free_params\n"
            "context_default_params_by_ref\n"
            "free_context_params\n"
            "init path=" + c.model + " use_gpu=0\n" +
            // No free at exit: a process that loaded an extension ends without running exit
            // routines (its threads may still be inside the engine); the system takes the memory.
            warmup_line(c.model, 0, 384));
  EXPECT_EQ(c.sonvex_log(),
            "[Sonvex] voice detection file not found\n"
            "[Sonvex] engine " + c.engine_dir + "/\r\n"
            "stub engine log line\n"
            "[Sonvex] device 0 type 0 Stub CPU\r\n"
            "[Sonvex] model " + c.model + " on CPU\r\n");
  struct stat st {};
  ASSERT_EQ(::stat((c.dir.path() + "/sonvex.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// GPU choice: {label, devices, want GPU, init on the GPU fails, GPU, DEVICE, init calls}.
TEST(EngineLoad, GpuChoiceAndFallback) {
  struct Row {
    const char* label;
    const char* script;
    const char* device_arg;
    const char* gpu;
    const char* device;
    const char* inits;
    int warmups;
  };
  const Row rows[] = {
      {"fallback_to_cpu", "gpu=Stub GPU,2000,4000\ngpu_init=fail\n", "gpu", "Stub GPU", "CPU",
       "use_gpu=1 use_gpu=0", 1},
      {"too_little_memory", "gpu=Small GPU,1400,4000\n", "GPU", "", "CPU", "use_gpu=0", 1},
      {"memory_not_reported", "gpu=Quiet GPU,0,0\n", "GPU", "Quiet GPU", "Quiet GPU",
       "use_gpu=1", 2},
      {"not_asked", "gpu=Stub GPU,2000,4000\n", "", "Stub GPU", "CPU", "use_gpu=0", 1},
  };
  for (const Row& row : rows) {
    const LoadCase c("full", row.script);
    const ScriptRun r = c.load(c.engine_dir, row.device_arg);
    EXPECT_EQ(r.out, std::string("load:1\r\nVOICEREADY\r\nREADY||") + row.device + "|" +
                         row.gpu + "\r\n")
        << row.label;
    const std::string log = c.stub_log();
    std::string inits;
    int warmups = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("init ", 0) == 0) {
        inits += (inits.empty() ? "" : " ") + line.substr(line.rfind(' ') + 1);
      }
      if (line.rfind("full ", 0) == 0) ++warmups;
    }
    EXPECT_EQ(inits, row.inits) << row.label;
    EXPECT_EQ(warmups, row.warmups) << row.label;
    if (row.warmups == 2) {
      // On the GPU: beam-search defaults, the full audio context, twice.
      EXPECT_NE(log.find(warmup_line(c.model, 1, 0) + warmup_line(c.model, 1, 0)),
                std::string::npos)
          << log;
    }
  }
}

// Load errors: {label, stub variant, script, folder, error text}.
TEST(EngineLoad, ErrorTexts) {
  struct Row {
    const char* label;
    const char* variant;
    const char* script;
    bool missing_engine;
    bool missing_model;
    std::string error;
  };
  const Row rows[] = {
      {"engine_missing", "full", "", true, false, "Cannot load whisper.dll (2)"},
      {"symbol_missing", "nofull", "", false, false, "whisper.dll: whisper_full not found"},
      {"layout_language", "full", "language=de\n", false, false,
       "whisper.dll: unexpected version (parameters layout)"},
      {"layout_no_threads", "full", "threads=0\n", false, false,
       "whisper.dll: unexpected version (parameters layout)"},
      {"layout_many_threads", "full", "threads=300\n", false, false,
       "whisper.dll: unexpected version (parameters layout)"},
      {"model_fails", "full", "model=fail\n", false, false, "Cannot load the model: "},
      {"engine_throws", "full", "model=throw\n", false, false,
       "Loading the model: stub engine failure"},
      {"model_missing", "full", "", false, true, "Cannot load the model: "},
  };
  for (const Row& row : rows) {
    const LoadCase c(row.variant, row.script);
    if (row.missing_model) ::unlink(c.model.c_str());
    const std::string folder = row.missing_engine ? c.dir.path() + "/nothing" : c.engine_dir;
    const ScriptRun r = c.load(folder);
    std::string error = row.error;
    if (error == "Cannot load the model: ") error += c.model;
    EXPECT_EQ(r.out, "load:1\r\nVOICEREADY\r\nNOMODEL|" + error + "|CPU|\r\n")
        << row.label;
  }
}

// A second LOAD while the first is loading is refused; an empty engine folder means the
// model's own folder, which then ends with "/".
TEST(EngineLoad, BusySecondLoadAndDefaultFolder) {
  const LoadCase c("full", "init_delay_ms=700\n");
  put(c.engine_dir + "/model.bin", "stub model");
  const std::string model = c.engine_dir + "/model.bin";
  const ScriptRun r = c.run("VOICE LOAD," + model + ",\n"
                            "VOICE LOAD," + model + ",\n"
                            "%Z = @OK()\n"
                            "WRITELINE CONSOLE,second:%Z:@VOICE(ERROR)\n"
                            "WAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)|@VOICE(ENGINE)\n"
                            "WAIT EVENT,1\n"
                            "WRITELINE CONSOLE,@EVENT()\n");
  EXPECT_EQ(r.out, "second::Busy (LOADING)\r\nVOICEREADY|READY|" + c.engine_dir +
                       "/\r\nTIMER\r\n");
}

// Regression: a model named without a folder and no engine folder means the current folder
// (not the root folder).
TEST(EngineLoad, RelativeModelUsesTheCurrentFolder) {
  const LoadCase c;
  for (const char* file : {"zrn64speech70.so", "zrn64speech70.so.sig"}) {
    put(c.engine_dir + "/" + file, slurp(kBin + "/" + file));
  }
  put(c.engine_dir + "/model.bin", "stub model");
  RunOptions o;
  o.cwd = c.engine_dir;
  o.env = {{"ZRN_STUB_WHISPER_LOG", c.dir.path() + "/stub.log"}};
  const ScriptRun r = run_script("EXTERNAL zrnspeech70\n"
                                 "VOICE LOAD,model.bin\n"
                                 "WAIT EVENT,20\n"
                                 "WRITELINE CONSOLE,@EVENT()|@VOICE(STATUS)|@VOICE(ENGINE)\n",
                                 o);
  EXPECT_EQ(r.out, "VOICEREADY|READY|./\r\n") << r.err;
  EXPECT_NE(c.stub_log().find("init path=model.bin use_gpu=0\n"), std::string::npos);
}

// FIT counts the leading prompt items that stay within 220 tokens (the stub makes one token per
// word); the whole prompt is kept when it fits.
TEST(EngineLoad, PromptFitWithTheMainModel) {
  const LoadCase c;
  std::string long_prompt;
  for (int i = 0; i < 60; ++i) long_prompt += (i ? ", " : "") + std::string("one two three four");
  const ScriptRun r = c.run("VOICE LOAD," + c.model + "," + c.engine_dir + "\n"
                            "WAIT EVENT,20\n"
                            "WRITELINE CONSOLE,@EVENT()|@VOICE(FIT,\"alpha beta, gamma\")|"
                            "@VOICE(FIT,\"" + long_prompt + "\")|@VOICE(FIT,)\n");
  // 55 items of four words: 220 tokens.
  EXPECT_EQ(r.out, "VOICEREADY|2|55|0\r\n") << r.err;
}

// LIVEMODEL: loaded after the main model with the greedy warm-up; the same path again starts
// nothing; a file that cannot be loaded is logged; an empty path frees the live context.
TEST(EngineLoad, LiveModel) {
  const LoadCase c;
  const std::string live = c.dir.path() + "/live.bin";
  put(live, "stub live model");
  const ScriptRun r = c.run("VOICE LIVEMODEL," + live + "\n"
                            "VOICE LIVEMODEL," + live + "\n"
                            "VOICE LOAD," + c.model + "," + c.engine_dir + "\n"
                            "WAIT EVENT,20\n"
                            "WAIT 2\n"
                            "VOICE LIVEMODEL," + c.dir.path() + "/missing.bin\n"
                            "WAIT 2\n"
                            "VOICE LIVEMODEL,\n"
                            "WRITELINE CONSOLE,@EVENT()\n");
  EXPECT_EQ(r.out, "VOICEREADY\r\n") << r.err;
  const std::string log = c.sonvex_log();
  EXPECT_EQ(log.find("[Sonvex] live model asked: " + live + "\r\n"),
            log.rfind("[Sonvex] live model asked: " + live + "\r\n"));
  EXPECT_NE(log.find("[Sonvex] live model " + live + ", "), std::string::npos) << log;
  EXPECT_NE(log.find("[Sonvex] live model: cannot load " + c.dir.path() + "/missing.bin\r\n"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("[Sonvex] live model asked: \r\n"), std::string::npos) << log;
  const std::string stub = c.stub_log();
  EXPECT_NE(stub.find("init path=" + live + " use_gpu=0\n" +
                      "full_default_params_by_ref strategy=0\nfree_params\n" +
                      warmup_line(live, 0, 384)),
            std::string::npos)
      << stub;
  EXPECT_NE(stub.find("free " + live + "\n"), std::string::npos) << stub;
}

// Thread counts for a recognition run from the physical core count (4 when unknown).
TEST(EngineLoad, ThreadCountRule) {
  const int cores[] = {0, 1, 2, 3, 4, 6, 8, 10, 64};
  const int threads[] = {4, 2, 4, 4, 4, 6, 8, 8, 8};
  for (size_t i = 0; i < std::size(cores); ++i) {
    EXPECT_EQ(zrn::voice::engine_threads_for(cores[i]), threads[i]) << cores[i];
  }
}

}  // namespace
}  // namespace zrn::test
