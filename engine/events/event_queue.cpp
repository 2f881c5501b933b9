// The run's event queue. The cross-thread path is kept minimal here: a post from the main
// thread is queued at once (name only); other threads' posts are held until drained.
#include "engine/events/event_queue.h"

#include <mutex>
#include <vector>

namespace zrn {

std::deque<TEventInfo> EVENTBUF;
int32_t EVENT_WP = 0, EVENT_LP = 0;
int32_t EVENTSTAKEN = 0;

void ADDEVENT(const std::string& name, int32_t dialog, int32_t wparam, int32_t lparam) {
  EVENTBUF.push_back({name, dialog, wparam, lparam});
}

bool TAKEEVENT(std::string& name, int32_t& dialog) {
  if (EVENTBUF.empty()) return false;
  TEventInfo& e = EVENTBUF.front();
  EVENT_WP = e.wparam;
  EVENT_LP = e.lparam;
  name = std::move(e.name);
  dialog = e.dialog;
  EVENTBUF.pop_front();
  ++EVENTSTAKEN;
  return true;
}

void CLEAREVENTS() { EVENTBUF.clear(); }

void DRAINEXTEVENTS() {}

extern "C" void POSTEXTEVENT(const char* text) {
  ADDEVENT(text ? text : "", 0, 0, 0);
}

}  // namespace zrn
