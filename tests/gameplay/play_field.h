#pragma once
// A play field on the virtual clock: the engine, the level's templates and the gameplay scene,
// with a pattern of the test's choosing. No window, no sound card.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/templates/level_templates.h"
#include "core/event_manager.h"
#include "data/profile.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gameplay_scene_builder.h"
#include "gameplay/layer.h"
#include "gameplay/level.h"
#include "gameplay/pipe.h"
#include "gameplay/slicer.h"
#include "platform/host/common/engine.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "support/test_world.h"

namespace testing_play {

inline std::shared_ptr<Kelu::PatternData> Pattern(std::initializer_list<Kelu::PipeData> pipes, int minLevel = 0,
                                                  int maxLevel = 0) {
  auto p = std::make_shared<Kelu::PatternData>();
  p->pipes = pipes;
  p->minLevel = minLevel;
  p->maxLevel = maxLevel;
  return p;
}

inline Kelu::PipeData Plain(float radius = 0.5f) { return Kelu::PipeData{radius, Kelu::ObstacleType::None, false}; }

class PlayField : public ::testing::Test {
 public:
  explicit PlayField(uint64_t seed = 3) : engine_(Boot(seed)) {
    Kelu::RegisterLevelTemplates(rt().resources());
    Kelu::ConfigureLayerMatrix(engine_.physics());
    rt().scenes().registerScene("Gameplay", Kelu::BuildGameplayScene);
    Kelu::EventManager::Instance();
    Kelu::Profile::Instance();
  }
  eng::Engine& Boot(uint64_t seed) {
    world_.options.seed = seed;
    return world_.boot();
  }

  eng::Runtime& rt() { return engine_.runtime(); }

  // Builds the gameplay scene with these patterns and runs its first frames.
  Kelu::Gameplay* Start(std::vector<std::shared_ptr<Kelu::PatternData>> patterns) {
    auto list = std::make_shared<Kelu::PatternList>();
    list->patterns = std::move(patterns);
    Kelu::AssetManager::Instance()->patterns = list;
    rt().scenes().loadAsync("Gameplay");
    Frame();  // loaded
    Frame();  // started: the init state built the level
    return Kelu::Gameplay::Instance();
  }

  void Frame(float dt = 1.f / 60.f) { engine_.frame(dt); }
  void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  void Hold() { rt().input().touchDown(0, {270.f, 480.f}); }
  void Release() { rt().input().touchUp(0, {270.f, 480.f}); }

  TestWorld world_{"zandor-play"};
  eng::Engine& engine_;
};

}  // namespace testing_play
