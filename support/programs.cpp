// Program starts, document opening, script-relative names and downloads.
#include "support/programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <thread>

#include "platform/os/process.h"
#include "platform/os/syscalls.h"
#include "support/os_path.h"
#include "support/streams.h"
#include "support/text_helpers.h"

namespace zrn {

std::string APPPATH;

namespace {

uint64_t g_app_handle = 0;

// A fixed path, so PATH has no say in which curl runs; the opener below is looked up along PATH
// instead.
constexpr const char* kCurl = "/usr/bin/curl";
constexpr const char* kOpener = "xdg-open";

bool is_separator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_regular_file(const std::string& path) {
  struct stat st {};
  return os::sys().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string absolute_of(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  return ZRNFS::EXPANDFILENAME(path);
}

// "scheme://..." names are URLs: path translation would collapse their "//".
bool has_url_scheme(const std::string& name) {
  size_t i = 0;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (name.empty() || !letter(name[0])) return false;
  while (i < name.size() && (letter(name[i]) || digit(name[i]) || name[i] == '+' ||
                             name[i] == '-' || name[i] == '.')) {
    ++i;
  }
  return name.compare(i, 3, "://") == 0;
}

}  // namespace

uint64_t APPHANDLE() { return g_app_handle; }
void set_app_handle(uint64_t handle) { g_app_handle = handle; }

std::string SCRIPTPATH(const std::string& file_name) {
  if (RTUTILS::EXISTS(file_name)) return ZRNFS::EXPANDFILENAME(file_name);
  const std::string beside = APPPATH + file_name;
  // Without the APPPATH test, an empty folder would only repeat the check already made on the bare
  // name.
  if (!APPPATH.empty() && RTUTILS::EXISTS(beside)) return beside;
  return file_name;
}

std::vector<std::string> split_parameters(const std::string& text) {
  std::vector<std::string> args;
  std::string current;
  char quote = 0;
  auto finish = [&] {
    // Quotes stay in current until here, so only an argument that begins and ends with the same
    // quote loses them: "a b" becomes a b, while --x="a b" keeps its quotes and stays one
    // argument. The length test keeps a lone quote from matching itself.
    if (current.size() >= 2 && (current.front() == '"' || current.front() == '\'') &&
        current.back() == current.front()) {
      current = current.substr(1, current.size() - 2);
    }
    if (!current.empty()) args.push_back(current);
    current.clear();
  };
  for (char c : text) {
    if (quote) {
      // Only the quote that opened the section closes it; the other kind is ordinary text inside.
      // An unclosed section runs to the end of the text.
      if (c == quote) quote = 0;
      current += c;
    } else if (is_separator(c)) {
      finish();
    } else {
      if (c == '"' || c == '\'') quote = c;
      current += c;
    }
  }
  // The last argument has no separator after it to finish it.
  finish();
  return args;
}

int32_t SHELLEXEC(const std::string& /*operation*/, const std::string& file,
                  const std::string& parameters, const std::string& folder,
                  int32_t /*show_state*/, bool wait, int32_t /*priority*/) {
  const std::string name = has_url_scheme(file) ? file : OSPATH(file);
  if (name.empty()) return -1;

  std::string program;
  // An executable file wins over a PATH lookup. A bare name that is a regular file without execute
  // permission, such as a document in the current folder, skips the lookup and goes to the opener.
  if (is_regular_file(name) && os::is_executable_file(name)) {
    // Made absolute so that the program name does not depend on the working folder set below.
    program = absolute_of(name);
  } else if (name.find_first_of("/:") == std::string::npos && !is_regular_file(name)) {
    program = os::find_in_path(name);
  }

  os::SpawnOptions options;
  if (!program.empty()) {
    options.argv.push_back(program);
    for (std::string& arg : split_parameters(parameters)) options.argv.push_back(std::move(arg));
  } else {
    // On this branch the parameter text is not used, and a waiting caller gets the exit code of
    // the opener, not of the application that shows the document.
    const std::string opener = os::find_in_path(kOpener);
    if (opener.empty()) return -1;
    // A leading "-" would be read as an option of the opener: pass such names as absolute
    // paths. Other names (URLs included) go as written.
    options.argv = {opener, name[0] == '-' ? absolute_of(name) : name};
  }
  if (!folder.empty()) options.working_dir = OSPATH(folder);

  auto process = os::Process::start(options);
  if (!process) return -1;
  if (!wait) {
    process->detach();
    return 0;
  }
  return process->wait().exit_code;
}

namespace {

os::SpawnOptions curl_options(const std::string& url, std::optional<uint64_t> max_bytes) {
  os::SpawnOptions options;
  // "-q" must come first to keep a ~/.curlrc out; "--url" keeps the URL from being read as an
  // option, --globoff keeps "[1-3]" and "{a,b}" literal, --proto* keep to HTTP(S) throughout.
  options.argv = {kCurl,     "-q",          "-sSLf",      "-A",   "ZRN/7.0",
                  "--max-time", "120",       "--globoff",  "--proto", "=http,https",
                  "--proto-redir", "=http,https"};
  if (max_bytes) {
    options.argv.push_back("--max-filesize");
    options.argv.push_back(std::to_string(*max_bytes));
  }
  options.argv.push_back("--url");
  options.argv.push_back(url);
  // Keeps curl from reading the input of the running script.
  options.input = os::Stdio::kNull;
  options.output = os::Stdio::kPipe;
  options.error = os::Stdio::kInherit;  // curl's own error line stays visible, never in body
  return options;
}

}  // namespace

bool LOADURLCROSSOS(const std::string& url, std::string& body) {
  body.clear();
  auto process = os::Process::start(curl_options(url, std::nullopt));
  if (!process) return false;
  const int code = process->wait(std::nullopt, &body).exit_code;
  // Because of "-f" in the options, an HTTP error status gives a nonzero exit code instead of
  // passing the server's error page off as the body.
  return code == 0 && !body.empty();
}

bool LOADURLCROSSOS(const std::string& url, std::string& body, uint64_t max_bytes) {
  body.clear();
  auto process = os::Process::start(curl_options(url, max_bytes));
  if (!process) return false;
  // curl's own limit trusts the announced length; a body sent without one is cut off here.
  while (process->read_available(os::Stream::kOutput, body)) {
    // Checked after each read, so the excess is limited to what one read delivers. A body of
    // exactly max_bytes is still accepted.
    if (body.size() > max_bytes) {
      process->terminate();
      body.clear();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The read that ends the loop may itself have added bytes, so the size is tested once more
  // before waiting.
  if (body.size() > max_bytes) {
    process->terminate();
    body.clear();
    return false;
  }
  const int code = process->wait(std::nullopt, &body).exit_code;
  // The wait can append output too. Unlike the uncapped form, this one leaves no partial body
  // after a failure.
  if (code != 0 || body.size() > max_bytes) body.clear();
  return code == 0 && !body.empty();
}

bool LOADURLCROSSOS(const std::string& url, TMemoryStream& stream) {
  std::string body;
  const bool ok = LOADURLCROSSOS(url, body);
  // The old contents are replaced even when the download failed; the result alone tells whether
  // the new ones are complete.
  stream.clear();
  stream.write_bytes(body);
  stream.set_position(0);
  return ok;
}

}  // namespace zrn
