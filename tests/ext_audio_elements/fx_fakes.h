// Stand-ins for the toolkit side in tests linked against zrn_fx: a timer driver whose timers fire
// only when the test says so, and a view host whose views only count repaints.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ext-audio-elements/core/fx_args.h"
#include "ext-audio-elements/core/fx_dialog.h"
#include "ext-audio-elements/core/fx_state.h"
#include "ext-audio-elements/core/fx_timers.h"

namespace zrn::fx::test {

class FakeTimers : public FxTimerDriver {
 public:
  FakeTimers() { FxSetTimerDriver(this); }
  ~FakeTimers() override {
    FxTimerStopAll();
    FxSetTimerDriver(nullptr);
  }
  uint64_t start(int32_t slot, int32_t interval_ms) override {
    if (refuse) return 0;
    running[slot] = {++m_last, interval_ms};
    return m_last;
  }
  void stop(int32_t slot, uint64_t) override { running.erase(slot); }
  // One firing of the slot's timer; false when it does not run.
  bool fire(int32_t slot) {
    auto it = running.find(slot);
    if (it == running.end()) return false;
    FxTimerFire(slot, it->second.token);
    return true;
  }
  struct Timer {
    uint64_t token;
    int32_t interval;
  };
  std::map<int32_t, Timer> running;
  bool refuse = false;

 private:
  uint64_t m_last = 0;
};

class CountingView : public FxView {
 public:
  explicit CountingView(int* repaints) : m_repaints(repaints) {}
  void place(const TVu&) override {}
  void set_visible(bool) override {}
  void focus() override {}
  void invalidate() override { ++*m_repaints; }
  uint64_t handle() const override { return 1; }

 private:
  int* m_repaints;
};

class CountingHost : public FxViewHost {
 public:
  CountingHost() { FxSetViewHost(this); }
  ~CountingHost() override { FxSetViewHost(nullptr); }
  std::unique_ptr<FxView> create_view(TVu&) override {
    return std::make_unique<CountingView>(&repaints);
  }
  std::string parent_class(uint64_t) override { return ""; }
  std::string content_class(uint64_t) override { return ""; }
  void plate_changed(const TVu&) override {}
  void element_removed(const TVu&) override {}
  int repaints = 0;
};

// Runs one DIALOG block (the items after "DIALOG") as CommandProc does; the status.
inline int32_t run_dialog(std::initializer_list<std::string> items) {
  std::string b;
  for (const std::string& item : items) {
    b += item;
    b += '\0';
  }
  b.append(5, '\0');
  FxStatus = 0;
  FxArgReader args(b.data());
  FxDialogCommand(args);
  return FxStatus;
}

inline TVu& element_named(const std::string& name) { return *FxElements.at(FxFindByName(name)); }

}  // namespace zrn::fx::test
