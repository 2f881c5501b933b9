// One script run of the shipped runtime with the signed extension against the scripted stub
// engine, in its own temporary folder: the stub's script and log, the SONVEX log, and a HOME
// whose ALSA configuration is the microphone (a device of type file over null reading a raw
// sample file), or no ALSA device at all.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scripts/harness/script_harness.h"

namespace zrn::test {

inline std::string slurp_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string raw_samples(const std::vector<int16_t>& samples) {
  return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
}

struct SpeechCase {
  TempDir dir;
  std::string engine_dir;
  std::string model;
  std::string home;
  bool no_alsa = false;

  explicit SpeechCase(const std::string& stub_script = "detail=1\n") {
    engine_dir = dir.path() + "/engine";
    home = dir.path() + "/home";
    ::mkdir(engine_dir.c_str(), 0700);
    ::mkdir(home.c_str(), 0700);
    write_file(engine_dir + "/libwhisper.so",
               slurp_file(std::string(ZRN_TEST_STUB_DIR) + "/stub_full/libwhisper.so"));
    model = dir.path() + "/model.bin";
    write_file(model, "stub model");
    write_file(dir.path() + "/script.txt", stub_script);
    microphone(std::vector<int16_t>(32000, 0));  // a quiet one, so no device error turns up
  }

  // The scripted microphone: the default capture device reads these samples.
  void microphone(const std::vector<int16_t>& samples) const {
    write_file(dir.path() + "/mic.raw", raw_samples(samples));
    write_file(home + "/.asoundrc",
               "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"/dev/null\"\n"
               "  infile \"" + dir.path() + "/mic.raw\"\n  format \"raw\"\n}\n");
  }

  ScriptRun run(const std::string& body,
                std::vector<std::pair<std::string, std::string>> env = {}) const {
    RunOptions o;
    o.cwd = ZRN_TEST_BIN_DIR;  // EXTERNAL finds the signed extension there
    o.timeout = std::chrono::milliseconds(60000);
    o.env = {{"HOME", home},
             {"SONVEX_LOG", dir.path() + "/sonvex.log"},
             {"ZRN_STUB_WHISPER_LOG", dir.path() + "/stub.log"},
             {"ZRN_STUB_WHISPER_SCRIPT", dir.path() + "/script.txt"}};
    // No configuration at all: ALSA knows no device.
    if (no_alsa) {
      write_file(dir.path() + "/no-alsa.conf", "");
      o.env.push_back({"ALSA_CONFIG_PATH", dir.path() + "/no-alsa.conf"});
    }
    for (auto& e : env) o.env.push_back(e);
    return run_script("EXTERNAL zrnspeech70\n" + body, o);
  }

  // LOAD and its VOICEREADY, as the first lines of a script.
  std::string load() const {
    return "VOICE LOAD," + model + "," + engine_dir + "\nWAIT EVENT,20\n"
           "WRITELINE CONSOLE,@EVENT()\n";
  }

  // The stub's "audio" lines of recognitions (the warm-up, in French, left out).
  std::vector<std::string> recognitions() const {
    std::vector<std::string> out;
    std::istringstream lines(slurp_file(dir.path() + "/stub.log"));
    std::string audio;
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("audio ", 0) == 0) audio = line;
      if (line.rfind("full ", 0) == 0 && line.find(" language=fr ") == std::string::npos) {
        out.push_back(audio + " |" + line.substr(line.find(" language=")));
      }
    }
    return out;
  }
  std::string sonvex_log() const { return slurp_file(dir.path() + "/sonvex.log"); }
  std::string path(const std::string& name) const { return dir.path() + "/" + name; }
};

}  // namespace zrn::test
