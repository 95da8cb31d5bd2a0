// The game's own cost: a steady play frame with the full window of 28 layers (game, engine and
// physics, no rendering), one level build (scene reload and Gameplay::Init), and the cold start of
// the headless game up to its first play frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "alloc_counter.h"
#include "zandor_app.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "screens/scene_manager.h"

namespace {

// An engine whose data directory is a fresh folder of that name.
eng::EngineOptions FreshData(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::EngineOptions options;
  options.services.dataDirectory = dir;
  return options;
}

// Runs the game until the level is being played, or gives up after `limit` frames.
bool RunToPlay(eng::Engine& engine, Kelu::ZandorApp& app, int limit = 2000) {
  for (int i = 0; i < limit; ++i) {
    app.beforeFrame(engine.runtime());
    engine.frame(1.f / 60.f);
    app.afterFrame(engine.runtime());
    const Kelu::Gameplay* g = Kelu::Gameplay::Instance();
    if (g && g->InPlayState() && g->GetLevel() && !g->GetLevel()->VisibleLayers().empty()) return true;
  }
  return false;
}

void BM_PlayFrame(benchmark::State& state) {
  eng::Engine engine(FreshData("zandor-bench-play"));
  Kelu::ZandorApp app(Kelu::RunPlan{true, 5, 0});
  app.start(engine.runtime());
  engine.runtime().scenes().loadNow(app.firstScene());
  if (!RunToPlay(engine, app)) {
    state.SkipWithError("the level never started");
    return;
  }
  for (int i = 0; i < 240; ++i) {  // into the column, pools warm
    app.beforeFrame(engine.runtime());
    engine.frame(1.f / 60.f);
  }
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  for (auto _ : state) {
    app.beforeFrame(engine.runtime());
    engine.frame(1.f / 60.f);
    ++frames;
    const Kelu::Gameplay* g = Kelu::Gameplay::Instance();
    if (!g || !g->InPlayState()) break;  // the bot crashed or won: stop measuring play
  }
  const double perFrame = static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = perFrame;
  if (const Kelu::Gameplay* g = Kelu::Gameplay::Instance())
    state.counters["visible_layers"] = static_cast<double>(g->GetLevel()->VisibleLayers().size());
  std::printf("play frame: %.2f heap allocations per steady-state frame over %lld frames\n", perFrame,
              static_cast<long long>(frames));
}
BENCHMARK(BM_PlayFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_LevelBuild(benchmark::State& state) {
  eng::Engine engine(FreshData("zandor-bench-build"));
  Kelu::ZandorApp app;
  app.start(engine.runtime());
  engine.runtime().scenes().loadNow(app.firstScene());
  if (!RunToPlay(engine, app)) {
    state.SkipWithError("the level never started");
    return;
  }
  for (auto _ : state) {
    // A reload destroys the play field and builds the next one; Gameplay::Init runs in the new
    // controller's first frame.
    Kelu::SceneManager::Instance()->ReloadScene(Kelu::SceneID::Gameplay);
    const Kelu::Gameplay* old = Kelu::Gameplay::Instance();
    for (int i = 0; i < 10 && (Kelu::Gameplay::Instance() == old || !Kelu::Gameplay::Instance() ||
                               !Kelu::Gameplay::Instance()->InPlayState());
         ++i)
      engine.frame(1.f / 60.f);
  }
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ColdStart(benchmark::State& state) {
  for (auto _ : state) {
    eng::Engine engine(FreshData("zandor-bench-cold"));
    Kelu::ZandorApp app;
    app.start(engine.runtime());
    engine.runtime().scenes().loadNow(app.firstScene());
    if (!RunToPlay(engine, app)) state.SkipWithError("the level never started");
  }
}
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
