#include "ext-speech/keys/x_display.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <mutex>

namespace zrn::voice {
namespace {

// Few connections are ever open at once (the query one, the watcher's, the poster's).
std::array<std::atomic<Display*>, 8> g_own{};
XErrorHandler g_previous = nullptr;
thread_local int t_errors = 0;

bool is_own(Display* d) {
  for (const auto& slot : g_own)
    if (slot.load() == d) return true;
  return false;
}

int on_error(Display* d, XErrorEvent* e) {
  if (is_own(d)) {
    ++t_errors;
    return 0;
  }
  return g_previous != nullptr ? g_previous(d, e) : 0;
}

void ensure_error_handler() {
  static std::once_flag once;
  std::call_once(once, [] { g_previous = XSetErrorHandler(on_error); });
}

struct QueryConnection {
  std::mutex lock;
  Display* display = nullptr;
};

// Never destroyed: worker threads may query during process exit.
QueryConnection& query_connection() {
  static QueryConnection* c = new QueryConnection;
  return *c;
}

}  // namespace

Display* OPENXCONNECTION() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return nullptr;
  ensure_error_handler();
  Display* d = XOpenDisplay(name);
  if (d == nullptr) return nullptr;
  for (auto& slot : g_own) {
    Display* empty = nullptr;
    if (slot.compare_exchange_strong(empty, d)) return d;
  }
  // No slot left: the connection would have no protection, so it is not used.
  XCloseDisplay(d);
  return nullptr;
}

void CLOSEXCONNECTION(Display* d) {
  if (d == nullptr) return;
  XCloseDisplay(d);
  for (auto& slot : g_own) {
    Display* expected = d;
    if (slot.compare_exchange_strong(expected, nullptr)) break;
  }
}

int TAKEXERRORS() {
  const int n = t_errors;
  t_errors = 0;
  return n;
}

bool WITHXDISPLAY(const std::function<void(Display*)>& work) {
  QueryConnection& c = query_connection();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.display == nullptr) c.display = OPENXCONNECTION();
  if (c.display == nullptr) return false;
  work(c.display);
  return true;
}

}  // namespace zrn::voice
