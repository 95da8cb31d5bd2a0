// A level reuses the pipes, layers and obstacles that have left the column: the column stays the
// same size however far it runs, and what comes back looks as a fresh copy would.
#include <gtest/gtest.h>

#include "content/templates/level_templates.h"
#include "gameplay/obstacle.h"
#include "platform/ui/paint_job.h"
#include "play_field.h"
#include "support/allocation_count.h"

namespace {
using namespace testing_play;
using Kelu::Layer;
using Kelu::Level;
using Kelu::ObstacleType;
using Kelu::Pipe;

struct PoolTest : PlayField {
  Kelu::Gameplay* g = nullptr;
  Level* level = nullptr;
  int pipesEntered = 0;
  void Run(std::vector<Kelu::PipeData> pipes, int seconds) {
    auto pattern = std::make_shared<Kelu::PatternData>();
    pattern->pipes = std::move(pipes);
    g = Start({pattern});
    ASSERT_NE(g, nullptr);
    level = g->GetLevel();
    const Pipe* current = level->CurrentPipe();
    for (int i = 0; i < seconds * 60 && g->InPlayState(); ++i) {
      Frame();
      if (level->CurrentPipe() != current) {
        current = level->CurrentPipe();
        ++pipesEntered;
      }
    }
    ASSERT_TRUE(g->InPlayState());
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    level->gameObject().getComponentsInChildren<T>(out, true);
    return out;
  }
};

TEST_F(PoolTest, ALongColumnReusesItsPipesLayersAndFruit) {
  Run({Plain(0.3f), Plain(0.5f), Plain(0.35f), Plain(0.45f)}, 40);  // rings of different sizes
  ASSERT_GT(pipesEntered, 12);
  // The column's pipes, those whose layers are still in view, and a few parked for reuse.
  const std::size_t live = level->Queue().size();
  EXPECT_LE(All<Pipe>().size(), live + 3);
  EXPECT_LE(All<Layer>().size(), live * 6 + 12);
  // A layer shows only its own fruit: nothing left over from an earlier use comes back with it.
  for (Layer* layer : All<Layer>()) {
    if (!layer->gameObject().activeInHierarchy()) continue;
    EXPECT_EQ(layer->gameObject().childCount(), static_cast<int>(layer->childs.size()));
    for (eng::Transform* fruit : layer->childs) EXPECT_EQ(fruit->gameObject().parent(), &layer->gameObject());
  }
  // Every layer shown or waiting sits on the pipe it belongs to (one that scrolled out of view may
  // already be reused further down).
  for (Layer* layer : All<Layer>()) {
    if (layer->InColumn()) {
      EXPECT_EQ(layer->gameObject().parent(), &layer->Pipe()->gameObject());
    }
  }
  for (const auto* queue : {&level->VisibleLayers(), &level->WaitingLayers()})
    for (Layer* layer : *queue) EXPECT_TRUE(layer->InColumn());
}

TEST_F(PoolTest, AReusedPipeAndCollarComeBackAsFreshCopies) {
  Run({Kelu::PipeData{0.45f, ObstacleType::InRing, true}, Plain(0.5f),
       Kelu::PipeData{0.4f, ObstacleType::InRing, false}},
      40);
  ASSERT_GT(pipesEntered, 12);
  int collars = 0;
  for (Pipe* pipe : level->Queue()) {
    if (pipe->ObstacleType() != ObstacleType::InRing) continue;
    Kelu::Obstacle* collar = nullptr;
    for (int i = 0; i < pipe->gameObject().childCount(); ++i)
      if (auto* o = pipe->gameObject().child(i)->getComponent<Kelu::Obstacle>(); o && o->gameObject().activeSelf())
        collar = o;
    ASSERT_NE(collar, nullptr);
    ++collars;
    // Scaled once from the template, the pipe's obstacle height with it.
    const float scale = Kelu::kInRingTemplateScale * (pipe->Radius() + 0.6f);
    EXPECT_NEAR(collar->transform().localScale().x, scale, 1e-5f);
    EXPECT_NEAR(pipe->obstacleSize, 0.2f * scale, 1e-5f);
    EXPECT_FALSE(collar->lose);
    // Right after the model, where a fresh pipe has it (the bot keys its hazards by that place).
    EXPECT_EQ(collar->gameObject().siblingIndex(), pipe->model->siblingIndex() + 1);
  }
  EXPECT_GT(collars, 0);
}

// Layers come back from the pool for rings wider than any they held before, and pipes for more
// layers: once the column has met its widest pipe, none of that allocates.
TEST_F(PoolTest, ReusedLayersAndPipesHoldTheWidestRingWithoutAllocating) {
  // Nothing is drawn here: pictures are not painted beside the game, whose allocations would count.
  struct NoPainting {
    NoPainting() { eng::PaintJob::setPaintOnlyWhenTaken(true); }
    ~NoPainting() { eng::PaintJob::setPaintOnlyWhenTaken(false); }
  } noPainting;
  Run({Plain(0.25f), Plain(0.25f), Plain(0.3f), Plain(0.25f), Plain(0.6f)}, 1);
  auto played = [&](int seconds) {
    for (int i = 0; i < seconds * 60 && g->InPlayState(); ++i) Frame();
  };
  played(15);
  allocation_counting::allocations = 0;
  allocation_counting::counting = true;
  played(25);
  allocation_counting::counting = false;
  ASSERT_TRUE(g->InPlayState());
  EXPECT_EQ(allocation_counting::allocations.load(), 0);
}

}  // namespace
