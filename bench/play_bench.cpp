// The game's own cost: a steady play frame with a window of 12, 28 (the full window), 56 or 80
// visible layers (game, engine and physics, no rendering; the time includes the bot that plays,
// frame_only_us leaves it out), one level build (scene reload and Gameplay::Init), and the cold
// start of the headless game up to its first play frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "alloc_counter.h"
#include "zandor_app.h"
#include "gameplay/bot/autoplay_bot.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "gameplay/pipe.h"
#include "data/profile.h"
#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "platform/ui/ui_system.h"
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

// Widens the level's window before Gameplay::Init builds it: `layers` visible layers over about
// three layers a pipe (the obstacles of later levels take room). The player's level is set high,
// so one level asks for 100 cut layers and the column runs long enough to recycle many pipes.
void WidenWindow(eng::Runtime& runtime, int layers) {
  runtime.scenes().onLoaded([layers](eng::Scene&, eng::LoadSceneMode) {
    Kelu::Gameplay* g = Kelu::Gameplay::Instance();
    Kelu::Level* level = g ? g->GetLevel() : nullptr;
    if (!level) return;
    level->visiblePipe = layers / 3 + 1;
    level->visibleLayer = layers;
    if (Kelu::Profile* profile = Kelu::Profile::Instance()) profile->SetLevel(40);
  });
}

void BM_PlayFrame(benchmark::State& state) {
  const int layers = static_cast<int>(state.range(0));
  eng::Engine engine(FreshData("zandor-bench-play"));
  Kelu::ZandorApp app(Kelu::RunPlan{true, 5, 0});
  app.start(engine.runtime());
  WidenWindow(engine.runtime(), layers);
  engine.runtime().scenes().loadNow(app.firstScene());
  if (!RunToPlay(engine, app)) {
    state.SkipWithError("the level never started");
    return;
  }
  auto playing = [] {
    const Kelu::Gameplay* g = Kelu::Gameplay::Instance();
    return g && g->InPlayState();
  };
  // From here a bot that never reacts late plays, and the level never finishes: the cut count
  // is taken back now and then.
  Kelu::AutoplayBot bot(5, 0.f);
  double frameSeconds = 0.;  // the engine's frame alone, without the bot's look at the column
  auto step = [&] {
    bot.Step(engine.runtime());
    const auto start = std::chrono::steady_clock::now();
    engine.frame(1.f / 60.f);
    frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Kelu::Gameplay* g = Kelu::Gameplay::Instance();
    if (g && g->LayerCount() > 60) g->SetLayerCount(0);
  };
  // Into the column for more than a hundred pipes: every pool has grown to the most the column
  // holds at once (the patterns come in runs of wider and narrower rings).
  const Kelu::Level* level = Kelu::Gameplay::Instance()->GetLevel();
  const Kelu::Pipe* current = level->CurrentPipe();
  int pipesEntered = 0;
  for (int i = 0; playing() && (i < 20000 || pipesEntered < 3 * level->visiblePipe + 20); ++i) {
    step();
    if (level->CurrentPipe() != current) {
      current = level->CurrentPipe();
      ++pipesEntered;
    }
  }
  const eng::UiSystem* ui = eng::UiSystem::currentOrNull();
  const uint64_t rebuildsBefore = ui ? ui->rebuildCount() : 0;
  const uint64_t patchesBefore = ui ? ui->patchCount() : 0;
  const uint64_t before = bench::allocationCount();
  int64_t frames = 0;
  pipesEntered = 0;
  frameSeconds = 0.;
  std::size_t visible = 0;
  for (auto _ : state) {
    step();
    ++frames;
    if (!playing()) {
      state.SkipWithError("the bot crashed before the measurement ended");
      break;
    }
    if (level->CurrentPipe() != current) {
      current = level->CurrentPipe();
      ++pipesEntered;
    }
    visible = std::max(visible, level->VisibleLayers().size());
  }
  const double perFrame = static_cast<double>(bench::allocationCount() - before) / static_cast<double>(frames);
  state.counters["allocs_per_frame"] = perFrame;
  state.counters["visible_layers"] = static_cast<double>(visible);
  state.counters["pipes"] = pipesEntered;
  state.counters["frame_only_us"] = frameSeconds * 1e6 / static_cast<double>(frames);
  if (ui) {
    state.counters["ui_rebuilds_per_frame"] =
        static_cast<double>(ui->rebuildCount() - rebuildsBefore) / static_cast<double>(frames);
    state.counters["ui_patches_per_frame"] =
        static_cast<double>(ui->patchCount() - patchesBefore) / static_cast<double>(frames);
  }
  std::printf("play frame, %d layers: %.3f heap allocations per steady frame over %lld frames and %d pipes\n", layers,
              perFrame, static_cast<long long>(frames), pipesEntered);
}
BENCHMARK(BM_PlayFrame)->Arg(12)->Arg(28)->Arg(56)->Arg(80)->Unit(benchmark::kMicrosecond)->Iterations(3600);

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
    const eng::Ref<Kelu::Gameplay> old(Kelu::Gameplay::Instance());  // null once gone (the new may reuse its address)
    for (int i = 0; i < 10 && (old || !Kelu::Gameplay::Instance() || !Kelu::Gameplay::Instance()->InPlayState()); ++i)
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
