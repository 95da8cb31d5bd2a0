#include <gtest/gtest.h>

#include "core/layers.h"
#include "gameplay/obstacle.h"
#include "platform/physics/physics_world.h"
#include "play_field.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::ObstacleType;
using Kelu::Pipe;
using Kelu::PipeData;

struct RulesTest : PlayField {
  Gameplay* g = nullptr;
  void Begin(std::vector<PipeData> pipes) {
    auto p = std::make_shared<Kelu::PatternData>();
    p->pipes = std::move(pipes);
    g = Start({p});
    ASSERT_NE(g, nullptr);
    g->SetPlaying(true);
  }
  Kelu::Obstacle* ObstacleOf(Pipe* pipe) {
    for (int i = 0; i < pipe->gameObject().childCount(); ++i)
      if (auto* o = pipe->gameObject().child(i)->getComponent<Kelu::Obstacle>()) return o;
    return nullptr;
  }
  // Puts the slicer (and the camera rig with it) at the obstacle's height with this width, and
  // lets physics run.
  void SlicerAt(Kelu::Obstacle* o, float width) {
    g->Pause();  // no input handling: the width stays as set
    g->SetSpeed(0.f);
    eng::Transform& rig = g->cameraObject->transform();
    const float dy = o->transform().position().y - g->GetSlicer()->transform().position().y;
    rig.setPosition(rig.position() + glm::vec3(0.f, dy, 0.f));
    g->GetSlicer()->transform().setLocalScale({width, 1.3f, width});
    Frames(3);
  }
};

TEST_F(RulesTest, EveryLayerPassedWhileHoldingIsCut) {
  Begin({Plain(0.5f), Plain(0.5f), Plain(0.5f), Plain(0.5f)});
  Frames(40);  // into the first pipe: holding before it would shrink the ring to nothing
  const float startY = g->GetSlicer()->transform().position().y;
  // Where the layers are now: a layer that scrolls out of view is reused further down.
  std::vector<Kelu::Layer*> layers;
  g->GetLevel()->gameObject().getComponentsInChildren<Kelu::Layer>(layers, true);
  std::vector<float> heights;
  for (Kelu::Layer* layer : layers) heights.push_back(layer->transform().position().y);
  Hold();
  Frames(60 * 3);
  ASSERT_TRUE(g->InPlayState());
  const float y = g->GetSlicer()->transform().position().y;
  int passed = 0;
  for (float ly : heights)
    if (ly > y && ly < startY) ++passed;
  EXPECT_GT(passed, 4);
  EXPECT_EQ(g->LayerCount(), passed);  // none missed, none counted twice
}

TEST_F(RulesTest, AnOutRingIsReachedOnlyByAWideSlicer) {
  // Out-rings appear only in pipes laid once the player has started: lay one now.
  Begin({Plain(0.45f), PipeData{0.45f, ObstacleType::OutRing, false}, Plain(0.45f)});
  g->GetLevel()->SpawnNextPipe();
  Kelu::Obstacle* ring = ObstacleOf(g->GetLevel()->Queue().back());
  ASSERT_NE(ring, nullptr);
  SlicerAt(ring, 1.0f);  // tight enough to pass inside the arms
  EXPECT_FALSE(g->InLoseState());
  SlicerAt(ring, 1.3f);  // released
  EXPECT_TRUE(g->InLoseState());
}

TEST_F(RulesTest, AnInRingCollarIsPassedOnlyWide) {
  Begin({Plain(0.5f), PipeData{0.5f, ObstacleType::InRing, true}, Plain(0.5f)});
  Kelu::Obstacle* collar = ObstacleOf(g->GetLevel()->Queue()[1]);
  ASSERT_NE(collar, nullptr);
  const float collarWidth = collar->transform().lossyScale().x;
  EXPECT_GT(collarWidth, 1.05f);  // wider than the tight slicer on this pipe
  EXPECT_LE(collarWidth, 1.3f);   // no wider than the released one
  SlicerAt(collar, collarWidth);  // exactly as wide survives
  EXPECT_FALSE(g->InLoseState());
  SlicerAt(collar, 1.05f);
  EXPECT_TRUE(g->InLoseState());
}

TEST_F(RulesTest, OutRingsStayOffThePipesBeforeTheFirstTap) {
  auto p = std::make_shared<Kelu::PatternData>();
  p->pipes = {Plain(0.45f), PipeData{0.45f, ObstacleType::OutRing, false},
              PipeData{0.45f, ObstacleType::InRing, false}};
  g = Start({p});
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetLevel()->Queue()[1]->ObstacleType(), ObstacleType::None);
  EXPECT_EQ(g->GetLevel()->Queue()[2]->ObstacleType(), ObstacleType::InRing);
}

TEST_F(RulesTest, FlyingFruitMeetsNothing) {
  Begin({Plain()});
  eng::PhysicsWorld& physics = engine_.physics();
  for (int layer : {Kelu::Layers::Default, Kelu::Layers::Gameplay, Kelu::Layers::Layer})
    for (int other : {Kelu::Layers::Obstacle, Kelu::Layers::Pipe, Kelu::Layers::Layer, Kelu::Layers::Default})
      EXPECT_FALSE(physics.layersCollide(layer, other)) << layer << " " << other;
  EXPECT_TRUE(physics.layersCollide(Kelu::Layers::Slicer, Kelu::Layers::Obstacle));
}

TEST(Patterns, NoFittingPatternFallsBackToTheNearestRange) {
  struct Field : PlayField {
    void TestBody() override {}
  } field;
  auto early = Pattern({Plain(), Plain(), Plain()}, 2, 4);
  auto late = Pattern({Plain(), Plain(), Plain()}, 20, 30);
  auto list = std::make_shared<Kelu::PatternList>();
  list->patterns = {early, late};
  Kelu::AssetManager::Instance()->patterns = list;
  struct Case {
    int level;
    std::shared_ptr<Kelu::PatternData> expected;
    bool fits;
  };
  for (const Case& c : {Case{1, early, false}, Case{3, early, true}, Case{10, early, false}, Case{17, late, false},
                        Case{40, late, false}}) {
    Kelu::Profile::Instance()->SetLevel(c.level);
    EXPECT_EQ(Kelu::AssetManager::Instance()->RandomPattern() != nullptr, c.fits) << c.level;
    EXPECT_EQ(Kelu::AssetManager::Instance()->RandomPatternOrNearest(), c.expected) << c.level;
  }
}

}  // namespace
