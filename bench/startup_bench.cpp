// Start-up and one-off costs, each as the player meets it: a level build (the gameplay scene
// reloaded and Gameplay::Init run), the headless start to the first play frame, the frame that
// opens the level-complete screen for the first time in a run, and the frame that saves the
// profile, with the file written at once on the main thread or by the background writer.
// Frames print their heap allocations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "alloc_counter.h"
#include "data/profile.h"
#include "gameplay/gameplay.h"
#include "gameplay/level.h"
#include "platform/host/common/engine.h"
#include "platform/scene/runtime.h"
#include "platform/storage/file_writer.h"
#include "screens/scene_manager.h"
#include "zandor_app.h"

namespace {

using Clock = std::chrono::steady_clock;

eng::EngineOptions FreshData(const std::string& name, bool backgroundWrites = true) {
  auto dir = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  eng::EngineOptions options;
  options.services.dataDirectory = dir;
  options.services.files =
      std::make_shared<eng::storage::FileWriter>(eng::storage::FileWriter::Options{.threaded = backgroundWrites});
  return options;
}

bool Playing() {
  const Kelu::Gameplay* g = Kelu::Gameplay::Instance();
  return g && g->InPlayState() && g->GetLevel() && !g->GetLevel()->VisibleLayers().empty();
}

// One frame as the host runs it.
void Step(eng::Engine& engine, Kelu::ZandorApp& app) {
  app.beforeFrame(engine.runtime());
  engine.frame(1.f / 60.f);
  app.afterFrame(engine.runtime());
}

bool RunToPlay(eng::Engine& engine, Kelu::ZandorApp& app, int limit = 2000) {
  for (int i = 0; i < limit; ++i) {
    Step(engine, app);
    if (Playing()) return true;
  }
  return false;
}

// A game at its first play frame.
struct Game {
  explicit Game(const std::string& name, bool backgroundWrites = true)
      : engine(FreshData(name, backgroundWrites)), app(Kelu::RunPlan{false, 1, 0}) {
    app.start(engine.runtime());
    engine.runtime().scenes().loadNow(app.firstScene());
    ok = RunToPlay(engine, app);
  }
  eng::Engine engine;
  Kelu::ZandorApp app;
  bool ok = false;
};

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

void BM_StartupLevelBuild(benchmark::State& state) {
  Game game("zandor-bench-startup-build");
  if (!game.ok) return state.SkipWithError("the level never started");
  uint64_t allocations = 0;
  for (auto _ : state) {
    // The game's own: pictures a new fruit kind asks for are painted beside it.
    const uint64_t before = bench::threadAllocationCount();
    Kelu::SceneManager::Instance()->ReloadScene(Kelu::SceneID::Gameplay);
    const eng::Ref<Kelu::Gameplay> old(Kelu::Gameplay::Instance());  // null once gone
    for (int i = 0; i < 10 && (old || !Playing()); ++i) Step(game.engine, game.app);
    allocations += bench::threadAllocationCount() - before;
  }
  state.counters["allocs_per_build"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupLevelBuild)->Unit(benchmark::kMillisecond)->Iterations(30);

// Up to the first play frame; the run's end (which waits for pictures still being painted)
// is not part of it.
void BM_StartupColdStart(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = Clock::now();
    auto game = std::make_unique<Game>("zandor-bench-startup-cold");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!game->ok) return state.SkipWithError("the level never started");
  }
}
BENCHMARK(BM_StartupColdStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The level-complete screen opened over a level in play, in a fresh run: the slowest of the
// frames until it is on screen is its opening frame (the time reported). Before it, two seconds
// of play at 60 frames a second, far less than a player has before the first win.
void BM_StartupCompleteOpening(benchmark::State& state) {
  uint64_t allocations = 0;
  for (auto _ : state) {
    Game game("zandor-bench-startup-complete");
    if (!game.ok) return state.SkipWithError("the level never started");
    // Paced as a window paces them: the frames before a win take their time.
    for (int i = 0; i < 120; ++i) {
      const auto due = Clock::now() + std::chrono::microseconds(16667);
      Step(game.engine, game.app);
      std::this_thread::sleep_until(due);
    }
    Kelu::SceneManager::Instance()->OpenScene(Kelu::SceneID::Complete, {}, Kelu::SceneOpenType::Additive);
    double worst = 0.0;
    uint64_t worstAllocations = 0;
    for (int i = 0; i < 10; ++i) {
      const uint64_t before = bench::allocationCount();
      const auto start = Clock::now();
      Step(game.engine, game.app);
      const double us = Micros(Clock::now() - start);
      if (us > worst) {
        worst = us;
        worstAllocations = bench::allocationCount() - before;
      }
    }
    if (!Kelu::SceneManager::Instance()->GetLoadedScene(Kelu::SceneID::Complete))
      return state.SkipWithError("the level-complete screen did not open");
    state.SetIterationTime(worst / 1e6);
    allocations += worstAllocations;
  }
  state.counters["allocs_opening_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupCompleteOpening)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

// A frame in which the profile changed, so that it is saved: the arg says who writes the file
// (0: at once on the main thread, 1: the background writer; 2: the same frame with no save, to
// compare). Frame time only; the disk's time is the writer's.
void BM_StartupSaveFrame(benchmark::State& state) {
  const bool background = state.range(0) != 0;
  const bool save = state.range(0) != 2;
  Game game(background ? "zandor-bench-startup-save-bg" : "zandor-bench-startup-save", background);
  if (!game.ok) return state.SkipWithError("the level never started");
  Kelu::Profile* profile = Kelu::Profile::Instance();
  int coins = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    if (save) profile->SetCoinAmount(++coins);
    const uint64_t before = bench::allocationCount();
    Step(game.engine, game.app);
    allocations += bench::allocationCount() - before;
    state.PauseTiming();
    game.engine.runtime().services().files().flush();  // the next save starts from a quiet writer
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_StartupSaveFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->Iterations(200);

}  // namespace
