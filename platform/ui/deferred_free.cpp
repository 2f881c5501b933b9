/*
 * Holds components whose deletion was put off in one list and deletes them, oldest first, once no
 * UiBusy guard is alive. The list registers for the free notification of what it holds, so a
 * component deleted elsewhere drops out. Scheduling itself neither hides nor deletes anything.
 */
#include "platform/ui/deferred_free.h"

#include <algorithm>
#include <vector>

#include "platform/ui/component.h"

namespace zrn {
namespace {

// Counts nested guards: with two alive, ending the inner one leaves 1, which still blocks.
int g_busy = 0;

// Hears of a waiting component being freed elsewhere, so it is never freed twice.
class DeferredList : public TComponent {
 public:
  DeferredList() : TComponent(nullptr) {}
  std::vector<TComponent*> waiting;

 protected:
  void Notification(TComponent* c, bool removing) override {
    if (removing) waiting.erase(std::remove(waiting.begin(), waiting.end(), c), waiting.end());
  }
};

DeferredList& list() {
  static auto* l = new DeferredList();  // never destroyed: components may outlive statics
  return *l;
}

}  // namespace

void schedule_free(TComponent* component) {
  if (!component) return;
  auto& w = list().waiting;
  if (std::find(w.begin(), w.end(), component) != w.end()) return;
  w.push_back(component);
  list().FreeNotification(component);
}

bool deferred_frees_pending() { return !list().waiting.empty(); }

void run_deferred_frees() {
  if (g_busy > 0) return;
  auto& w = list().waiting;
  while (!w.empty()) {
    TComponent* c = w.front();
    // Taken off the list before the delete, which may itself remove or add entries.
    w.erase(w.begin());
    list().RemoveFreeNotification(c);
    delete c;
  }
}

UiBusy::UiBusy() { ++g_busy; }
UiBusy::~UiBusy() { --g_busy; }
bool UiBusy::active() { return g_busy > 0; }

}  // namespace zrn
