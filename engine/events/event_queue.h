// The run's event queue: dialogs, timers, the AI worker, extensions and WAIT append; @EVENT takes
// the oldest entry. First in, first out, no size limit; main thread only. Other threads post
// texts through POSTEXTEVENT into a locked pending list that the main thread drains.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace zrn {

struct TEventInfo {
  std::string name;
  int32_t dialog = 0;  // index in DIALOG, 0 when none is known
  int32_t wparam = 0;
  int32_t lparam = 0;
};

extern std::deque<TEventInfo> EVENTBUF;
extern int32_t EVENT_WP, EVENT_LP;  // parameters of the event most recently taken
extern int32_t EVENTSTAKEN;         // events taken by @EVENT in this process (starts at 0)
extern int32_t EVENTSSEEN;          // WAIT's copy of EVENTSTAKEN (starts at -1)

// Appends an event. Outside a run (before the first run start, after run end) the queue does
// not exist and the event is dropped.
void ADDEVENT(const std::string& name, int32_t dialog, int32_t wparam, int32_t lparam);
// Takes the oldest event: copies its parameters to EVENT_WP/EVENT_LP, counts it in EVENTSTAKEN
// and returns true; false (nothing changed) when the queue is empty.
bool TAKEEVENT(std::string& name, int32_t& dialog);
void CLEAREVENTS();

// Run start: an empty queue that accepts events, the cross-thread list emptied under its lock
// (nothing posted before reaches this run), the calling thread taken as the main thread.
void OPENEVENTQUEUE();
// Run end: frees the remaining events; later events are dropped until the next run start.
void CLOSEEVENTQUEUE();
bool event_queue_open();

// Moves the texts posted by other threads into EVENTBUF, oldest first (main thread only).
void DRAINEXTEVENTS();
// The event-post procedure handed to extensions; any thread, any time. The text is copied
// before it returns. On the main thread it is parsed and queued at once; on any other thread it
// is only appended to the pending list and the main thread is woken.
extern "C" void POSTEXTEVENT(const char* text);
// The main thread's parsing path of POSTEXTEVENT: name, or name|handle, or
// name|handle|button|x|y; the handle picks the dialog index, the mouse items set the last click.
void queue_posted_text(std::string_view text);

// WAIT's sleep: ms <= 0 yields; otherwise waits at most ms milliseconds and returns early (and
// consumes the wake-up) when another thread has posted since the last wait.
void WAITSIGNAL(int32_t ms);

}  // namespace zrn
