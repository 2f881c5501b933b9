// The extension's shared objects and its reporting helpers.
#include "ext-speech/voice_state.h"

#include <cstdlib>

#include "ext-speech/os/os_files.h"

namespace zrn::voice {
namespace {

// Both mutexes are recursive, so code that already holds STATELOCK can call helpers such as
// SETERROR or GETSTATUS, which lock it again.
struct Shared {
  VoiceState state;
  VoiceEnv env;
  std::recursive_mutex state_lock;
  std::recursive_mutex engine_lock;
};

// Created on first use (the library's start-up, or a test), never destroyed.
Shared& shared() {
  static Shared* s = new Shared;
  return *s;
}

// Null on a thread that is not inside a CallFailureScope; SETERROR from a worker then stores its
// text without failing any host call.
thread_local bool* t_call_failed = nullptr;

// An unset variable and an empty one both give an empty string.
std::string env_text(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? std::string(v) : std::string();
}

}  // namespace

VoiceState& VS() { return shared().state; }
const VoiceEnv& VENV() { return shared().env; }
std::recursive_mutex& STATELOCK() { return shared().state_lock; }
std::recursive_mutex& ENGINELOCK() { return shared().engine_lock; }

void VOICEINIT() {
  Shared& s = shared();
  std::lock_guard<std::recursive_mutex> lock(s.state_lock);
  s.env.LOGPATH = env_text("SONVEX_LOG");
  s.state.TESTWAVPATH = env_text("SONVEX_TESTWAV");
  // Any non-empty value turns this on, even "0".
  s.state.NODELIVER = !env_text("SONVEX_NODELIVER").empty();
}

// Remembers the enclosing scope's flag and restores it on destruction, so scopes can nest. Each
// must end on the thread that created it, innermost first.
CallFailureScope::CallFailureScope() : m_outer(t_call_failed) { t_call_failed = &m_failed; }
CallFailureScope::~CallFailureScope() { t_call_failed = m_outer; }

void SETERROR(const std::string& text) {
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    VS().ERRORTEXT = text;
  }
  if (t_call_failed != nullptr) *t_call_failed = true;
}

void SETSTATUS(const std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  VS().STATUSTEXT = text;
}

std::string GETSTATUS() {
  std::lock_guard<std::recursive_mutex> lock(STATELOCK());
  return VS().STATUSTEXT;
}

// Copies the pointer under the lock but calls it after release, so the host's code never runs
// under a lock taken here. Without a registered procedure the event is dropped.
void POSTEVENT(const std::string& name) {
  ExtPostEventProc proc;
  {
    std::lock_guard<std::recursive_mutex> lock(STATELOCK());
    proc = VS().EVENTPROC;
  }
  if (proc != nullptr) proc(name.c_str());
}

// Opens and closes the file for each line. A file that cannot be opened loses the line silently,
// so logging never fails a host call.
void LOGLINE(const std::string& text) {
  const std::string& path = VENV().LOGPATH;
  if (path.empty() || text.empty()) return;
  const int fd = OSFILEOPEN(path, kAccessAppend, kOpenAlways);
  if (fd < 0) return;
  uint32_t written = 0;
  OSFILEWRITE(fd, text.data(), static_cast<uint32_t>(text.size()), written);
  OSFILECLOSE(fd);
}

}  // namespace zrn::voice
