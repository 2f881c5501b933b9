// The run's event queue: dialogs, timers, the AI worker, extensions and WAIT append; @EVENT takes
// the oldest entry. First in, first out, no size limit; main thread only (other threads post
// through POSTEXTEVENT, which hands the texts over on the main thread).
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace zrn {

struct TEventInfo {
  std::string name;
  int32_t dialog = 0;  // index in DIALOG, 0 when none is known
  int32_t wparam = 0;
  int32_t lparam = 0;
};

extern std::deque<TEventInfo> EVENTBUF;
extern int32_t EVENT_WP, EVENT_LP;  // parameters of the event most recently taken
extern int32_t EVENTSTAKEN;         // events taken by @EVENT in this process

void ADDEVENT(const std::string& name, int32_t dialog, int32_t wparam, int32_t lparam);
// Takes the oldest event: copies its parameters to EVENT_WP/EVENT_LP, counts it in EVENTSTAKEN
// and returns true; false (nothing changed) when the queue is empty.
bool TAKEEVENT(std::string& name, int32_t& dialog);
void CLEAREVENTS();

// Moves the texts posted by other threads into EVENTBUF (main thread only).
void DRAINEXTEVENTS();
// The event-post procedure handed to extensions; any thread.
extern "C" void POSTEXTEVENT(const char* text);

}  // namespace zrn
