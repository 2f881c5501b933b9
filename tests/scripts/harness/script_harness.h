// Script-test harness: packs a readable script with zrnpack into a real application in a fresh
// temporary folder, runs it as a process (no shell, with a time-out) and hands back what it wrote.
//
//   auto run = zrn::test::run_script("INFO Hello\n");
//   EXPECT_EQ(run.exit_code, 0);
//   EXPECT_EQ(run.err, "Quorvane: Hello\n");
//
// The process gets a small fixed environment: PATH; HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and
// TMPDIR inside the temporary folder; LANG=C.UTF-8, QT_QPA_PLATFORM=offscreen,
// ZRNRUN_NONINTERACTIVE=1; then options.env (an entry with an empty value removes the variable). The folder is removed when the last copy
// of the result goes away, unless ZRN_KEEP_TEST_DIRS=1.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zrn::test {

struct Resource {
  std::string type;
  std::string name;
  std::string data;
};

struct RunOptions {
  std::vector<std::string> args;                            // arguments after the program path
  std::vector<std::pair<std::string, std::string>> env;     // added or replaced variables
  std::vector<Resource> resources;                          // packed into the container
  std::string cwd;            // working folder; relative names are inside the temporary folder
  bool bundle = false;        // the App/Contents/{MacOS,Resources} layout
  std::vector<std::string> pack_options;  // further zrnpack options (damaged containers ...)
  std::string stdin_data;     // written to the program's standard input
  std::chrono::milliseconds timeout{30000};
  bool compiled = false;      // the source is already in compiled form
};

// A temporary folder, removed with its contents on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

struct ProcessResult {
  std::string out;
  std::string err;
  int exit_code = -1;   // -1 when killed by a signal or not started
  int signal = 0;       // the signal that ended it, 0 when it exited
  bool timed_out = false;
};

struct ScriptRun : ProcessResult {
  std::shared_ptr<TempDir> temp;
  std::string dir;         // the temporary folder
  std::string app;         // the application file or bundle folder
  std::string executable;  // what was started
  std::string pack_output; // zrnpack's messages when packing failed
  bool packed = false;

  std::string path(const std::string& name) const { return dir + "/" + name; }
  // Contents of a file the script wrote, relative to dir; empty when missing.
  std::string read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;
};

// Packs and runs `source`. When packing fails, packed is false, pack_output holds the reason and
// nothing is run.
ScriptRun run_script(const std::string& source, const RunOptions& options = {});
// run_script for a script that must pack and end with exit code 0: its console output (the
// failures are reported as test failures).
std::string console_of(const std::string& source, const RunOptions& options = {});

// Runs argv[0] (an absolute path) with exactly `env`, in `cwd`, no shell; kills it after `timeout`.
ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env,
                          const std::string& cwd, const std::string& stdin_data,
                          std::chrono::milliseconds timeout);

// The environment run_script gives a program whose temporary folder is `dir`, with `extra` applied.
std::vector<std::pair<std::string, std::string>> script_environment(
    const std::string& dir, const std::vector<std::pair<std::string, std::string>>& extra);

const std::string& zrnrun_path();
const std::string& zrnpack_path();

void write_file(const std::string& path, const std::string& data);
// The bytes as lower-case hexadecimal digits, two per byte.
std::string hex_bytes(const std::string& bytes);
std::string read_file(const std::string& path);

}  // namespace zrn::test
