// The headless home screen's frame, as the player waits on it before the first tap: the hint
// pulses, the fruit ring turns and the screen's interface is drawn over the idle play field.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "alloc_counter.h"
#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui_system.h"
#include "screens/home/ui_home.h"
#include "screens/scene_manager.h"
#include "zandor_app.h"

namespace {

// False while there is no manager yet, so it can be polled from the first frame on. A UIHome that
// is among the visible scenes but not yet active does not count.
bool HomeShown() {
  const Kelu::SceneManager* manager = Kelu::SceneManager::Instance();
  if (!manager) return false;
  for (const auto& scene : manager->VisibleScenes())
    if (auto* home = dynamic_cast<const Kelu::UIHome*>(scene.get()); home && home->Active()) return true;
  return false;
}

void BM_HomeFrame(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "zandor-bench-home";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::EngineOptions options;
  options.services.dataDirectory = dir;
  eng::Engine engine(options);
  Kelu::ZandorApp app(Kelu::RunPlan{false, 1, 0});
  app.start(engine.runtime());
  engine.runtime().scenes().loadNow(app.firstScene());
  // The app's hooks bracket the engine's frame, and the warm-up and the timed loop share this one
  // step, so both run the same work.
  auto step = [&] {
    app.beforeFrame(engine.runtime());
    engine.frame(1.f / 60.f);
    app.afterFrame(engine.runtime());
  };
  // Past the screen's fade-in, with every picture painted.
  int waited = 0;
  // The wait ends at the screen's appearance or after 2000 frames. The 240 frames that follow are
  // four seconds of game time at 1/60 s each.
  for (; waited < 2000 && !HomeShown(); ++waited) step();
  for (int i = 0; i < 240; ++i) step();
  // Tested again because the wait may have ended at its cap, and the screen must still be up after
  // the settling frames.
  if (!HomeShown()) return state.SkipWithError("the home screen never opened");
  const eng::UiSystem* ui = eng::UiSystem::currentOrNull();
  // The counters run from program start, so they are noted after the warm-up and only the
  // differences are reported: 6000 allocations over 3000 frames give 2.0.
  const uint64_t rebuildsBefore = ui ? ui->rebuildCount() : 0;
  const uint64_t patchesBefore = ui ? ui->patchCount() : 0;
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  const auto perFrame = [&](uint64_t n) { return static_cast<double>(n) / static_cast<double>(frames); };
  state.counters["allocs_per_frame"] = perFrame(bench::allocationCount() - before);
  if (ui) {
    state.counters["ui_rebuilds_per_frame"] = perFrame(ui->rebuildCount() - rebuildsBefore);
    state.counters["ui_patches_per_frame"] = perFrame(ui->patchCount() - patchesBefore);
  }
  std::printf("home frame: %.3f heap allocations per frame\n", perFrame(bench::allocationCount() - before));
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
