// Event throughput: 100,000 events posted from 4 threads at once while one script waits for
// them with WAIT EVENT and takes each with @EVENT, in-process. Reports events per second of
// the whole run (posting and draining overlap), and the same for the queue alone (drain and
// take without the interpreter).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "commands/registry.h"
#include "engine/events/event_queue.h"
#include "engine/interp/handler_table.h"
#include "engine/keywords/keywords.h"
#include "engine/run/lifecycle.h"

namespace {

constexpr int kThreads = 4;
constexpr int kEvents = 100000;

std::atomic<bool> g_go{false};
void release_posters() { g_go = true; }
constexpr zrn::RunHookEntry kHooks[] = {{zrn::RunStep::kStartEvents, release_posters}};
const zrn::HandlerGroup kGoGroup{"go", {}, {}, kHooks};

std::string cmd(const char* name) {
  return std::string("_") + static_cast<char>(zrn::command_opcode(name));
}
std::string fn(const char* name) {
  return std::string("@_") + static_cast<char>(zrn::function_code(name));
}

// Posters wait for the run start, then post their share; one more thread posts LAST after them.
std::vector<std::thread> start_posters() {
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      while (!g_go) std::this_thread::yield();
      const std::string text = "EV" + std::to_string(t);
      for (int i = 0; i < kEvents / kThreads; ++i) zrn::POSTEXTEVENT(text.c_str());
    });
  }
  return threads;
}

void BM_ScriptDrainsPostedEvents(benchmark::State& state) {
  zrn::register_builtin_handlers();
  zrn::install_group(kGoGroup);
  const std::string lines[] = {
      cmd("REPEAT"), cmd("WAIT") + " EVENT", "%A = " + fn("EVENT") + "()",
      cmd("UNTIL") + " " + fn("EQUAL") + "(%A,LAST)"};
  for (auto _ : state) {
    g_go = false;
    std::vector<std::thread> posters = start_posters();
    std::thread last([&posters] {
      for (std::thread& p : posters) p.join();
      zrn::POSTEXTEVENT("LAST");
    });
    zrn::SCRIPT.assign(std::begin(lines), std::end(lines));
    zrn::STARTRUN({});
    zrn::ENDRUN();
    last.join();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

void BM_QueueAlone(benchmark::State& state) {
  std::string name;
  int32_t dialog = 0;
  for (auto _ : state) {
    zrn::OPENEVENTQUEUE();
    g_go = true;
    std::vector<std::thread> posters = start_posters();
    int taken = 0;
    while (taken < kEvents) {
      zrn::WAITSIGNAL(50);
      zrn::DRAINEXTEVENTS();
      while (zrn::TAKEEVENT(name, dialog)) ++taken;
    }
    for (std::thread& p : posters) p.join();
    zrn::CLOSEEVENTQUEUE();
  }
  state.SetItemsProcessed(state.iterations() * kEvents);
}

}  // namespace

BENCHMARK(BM_ScriptDrainsPostedEvents)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_QueueAlone)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
