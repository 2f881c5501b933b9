// @SUBSTR and @POS in the interpreter's counting loop: 1,000,000 passes with one call each,
// in-process, next to the bare loop (the engine's baseline). fn_calls_per_s is the rate of the
// added line, an assignment of the call's result (loop time minus baseline time); loop_per_s the
// rate of whole passes.
#include "bench/common/counting_loop.h"

namespace {

using zrn::bench::call;
using zrn::bench::measure;

void BM_Baseline(benchmark::State& state) { zrn::bench::measure_baseline(state); }

void BM_Substr(benchmark::State& state) {
  measure(state, "%B = " + call("SUBSTR") + "The quick brown fox,5,9)");
}

void BM_SubstrUtf8(benchmark::State& state) {
  measure(state, "%B = " + call("SUBSTR") + "Thé qüick bröwn föx,5,9)");
}

void BM_Pos(benchmark::State& state) {
  measure(state, "%B = " + call("POS") + "fox,The quick brown fox)");
}

void BM_PosExactStart(benchmark::State& state) {
  measure(state, "%B = " + call("POS") + "o,The quick brown fox,14,EXACT)");
}

}  // namespace

BENCHMARK(BM_Baseline)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Substr)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubstrUtf8)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Pos)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PosExactStart)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
