// Controls and forms torn down while a Qt handler or a command still runs are not deleted at
// once: they wait here until the interpreter reaches a line boundary with nothing on the stack.
#pragma once

namespace zrn {

class TComponent;

// Hides nothing, frees nothing yet; a component freed meanwhile by its owner leaves the list.
void schedule_free(TComponent* component);
// Frees what waits, unless a UiBusy guard is alive. Called between script lines and at run end.
void run_deferred_frees();
bool deferred_frees_pending();

// While one exists, run_deferred_frees waits (a command or a Qt handler is on the stack).
class UiBusy {
 public:
  UiBusy();
  ~UiBusy();
  UiBusy(const UiBusy&) = delete;
  UiBusy& operator=(const UiBusy&) = delete;
  static bool active();
};

}  // namespace zrn
