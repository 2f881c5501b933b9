#include "ext-speech/keys/x_display.h"

#include <cstdlib>
#include <mutex>

namespace zrn::voice {
namespace {

struct QueryConnection {
  std::mutex lock;
  Display* display = nullptr;
};

// Never destroyed: worker threads may query during process exit.
QueryConnection& connection() {
  static QueryConnection* c = new QueryConnection;
  return *c;
}

}  // namespace

bool WITHXDISPLAY(const std::function<void(Display*)>& work) {
  QueryConnection& c = connection();
  std::lock_guard<std::mutex> guard(c.lock);
  if (c.display == nullptr) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') return false;
    c.display = XOpenDisplay(name);
    if (c.display == nullptr) return false;
  }
  work(c.display);
  return true;
}

}  // namespace zrn::voice
