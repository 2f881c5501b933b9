// @FADD and @DATETIME in the interpreter's counting loop: 1,000,000 passes with one call each,
// in-process, next to the bare loop (the engine's baseline). fn_calls_per_s is the rate of the
// added line, an assignment of the call's result (loop time minus baseline time); loop_per_s the
// rate of whole passes.
#include "bench/common/counting_loop.h"

namespace {

using zrn::bench::call;
using zrn::bench::measure;

void BM_Baseline(benchmark::State& state) { zrn::bench::measure_baseline(state); }

void BM_Fadd(benchmark::State& state) { measure(state, "%B = " + call("FADD") + "%A,0.25)"); }

// A different date-time on every pass (the counter as a day number plus a fraction).
void BM_DatetimeFormat(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + "dd/mm/yyyy hh:nn:ss," + call("FADD") + "%A,0.3))");
}

void BM_DatetimeFormatOnly(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + "dd/mm/yyyy hh:nn:ss,%A)");
}

void BM_DatetimeNow(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + ")");
}

void BM_DatetimeReadText(benchmark::State& state) {
  measure(state, "%B = " + call("DATETIME") + ",15-3-24 10:30)");
}

}  // namespace

BENCHMARK(BM_Baseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fadd)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeFormat)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeFormatOnly)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeNow)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatetimeReadText)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
