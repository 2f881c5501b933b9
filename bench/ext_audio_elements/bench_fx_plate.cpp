// The texture of a 1920 x 1080 plate: made the first time (every brushed row drawn), and
// fetched from the plate's cache and painted over a picture of its size on later draws.
#include <benchmark/benchmark.h>

#include "ext-audio-elements/core/fx_element.h"
#include "ext-audio-elements/draw/fx_context.h"
#include "ext-audio-elements/render/fx_plate.h"

namespace {

using namespace zrn::fx;

TVu plate_of(int32_t w, int32_t h) {
  TVu p;
  p.Kind = kPlate;
  p.Width = w;
  p.Height = h;
  return p;
}

void BM_PlateFirstDraw(benchmark::State& state) {
  for (auto _ : state) {
    TVu plate = plate_of(1920, 1080);
    benchmark::DoNotOptimize(FxPlateTexture(plate));
  }
}
BENCHMARK(BM_PlateFirstDraw)->Unit(benchmark::kMillisecond);

void BM_PlateCachedDraw(benchmark::State& state) {
  TVu plate = plate_of(1920, 1080);
  FxPlateTexture(plate);
  TFxSurface* target = FxSurfaceCreate(true, 1920, 1080);
  for (auto _ : state) {
    TFxContext* c = FxContextForSurface(target);
    FxFillWithTexture(c, FxPlateTexture(plate), 0, 0, 1920, 1080, 0, 0);
    FxContextFree(c);
  }
  FxSurfaceFree(target);
}
BENCHMARK(BM_PlateCachedDraw)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
