// A 1920 x 1080 scene of 100 elements rendered to PNG, against its floor: cairo writing the
// PNG of the same picture, already drawn. Each iteration times both; the counters give the
// milliseconds of each and their ratio (the goal: the scene within 2x the floor).
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "ext-audio-elements/scene/fx_scene.h"

namespace {

// Ten rows of ten 192 x 108 cells: meters of the three faces and lamps, values spread out.
std::string hundred_elements() {
  static const char* const kStyles[] = {"", "CLASSIC", "FLUO|CHAN=L", "3D", "LAMP"};
  std::string scene;
  for (int i = 0; i < 100; ++i) {
    const int left = (i % 10) * 192, top = (i / 10) * 108;
    const std::string at = std::to_string(top) + "," + std::to_string(left);
    const std::string value = std::to_string(i % 101);
    if (i % 4 == 3) {
      scene += "ADD,LED,E" + std::to_string(i) + "," + at + ",100,100," + value + ",,GREEN,3D\n";
    } else {
      std::string style = kStyles[i % 5];
      for (char& c : style) c = c == '|' ? ',' : c;
      scene += "ADD,VUMETER,E" + std::to_string(i) + "," + at + ",192,108," + value + ",," +
               style + "\n";
    }
  }
  return scene;
}

double ms_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void BM_SceneAgainstPngFloor(benchmark::State& state) {
  const std::string dir = (std::filesystem::temp_directory_path() /
                           ("zrnfx-bench-" + std::to_string(::getpid())))
                              .string();
  std::filesystem::create_directories(dir);
  const std::string scene_png = dir + "/scene.png", floor_png = dir + "/floor.png";
  const std::string scene = hundred_elements();
  if (zrn::fx::FxRenderScene(scene.c_str(), 1920, 1080, scene_png.c_str()) != 0) {
    state.SkipWithError("scene not rendered");
    return;
  }
  cairo_surface_t* drawn = cairo_image_surface_create_from_png(scene_png.c_str());
  double scene_ms = 0, floor_ms = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(zrn::fx::FxRenderScene(scene.c_str(), 1920, 1080, scene_png.c_str()));
    scene_ms += ms_since(t0);
    t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(cairo_surface_write_to_png(drawn, floor_png.c_str()));
    floor_ms += ms_since(t0);
  }
  cairo_surface_destroy(drawn);
  std::filesystem::remove_all(dir);
  const double n = static_cast<double>(state.iterations());
  state.counters["scene_ms"] = scene_ms / n;
  state.counters["floor_ms"] = floor_ms / n;
  state.counters["ratio"] = scene_ms / floor_ms;
}
BENCHMARK(BM_SceneAgainstPngFloor)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
