/*
 * Drives the level's column of pipes directly, mostly calling its spawn, cut and step methods
 * instead of waiting for play to reach them, and checks the order of pipes, the scoring, the
 * finish, the recycling of layers and the length of a level. Cuts score only while a touch is
 * held, so the scoring tests press first and then feed layers to the current pipe. The recycling
 * tests stop the run and move the camera rig, because a layer's height against the view decides
 * when it leaves. Tests that need a new field for each case build one inside their loop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/camera.h"
#include "platform/physics/colliders.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "play_field.h"
#include "support/allocation_count.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::Level;
using Kelu::Pipe;

// Walks the level's child objects, not its live queue, so retired pipes that are switched off are
// still returned, in child order. The finish pipe is left out.
std::vector<Pipe*> PipesOf(Level& level) {
  std::vector<Pipe*> pipes;
  for (int i = 0; i < level.gameObject().childCount(); ++i)
    if (auto* p = level.gameObject().child(i)->getComponent<Pipe>(); p && !p->isFinish) pipes.push_back(p);
  return pipes;
}

struct LevelTest : PlayField {
  Gameplay* g = nullptr;
  Level* level = nullptr;
  void SetUp() override {
    // Five pipes in the pattern but only three are built at the start, so tests that need a full
    // queue spawn more. The radii all differ, which lets a test tell by radius which pipe the
    // finish copied.
    g = Start({Pattern({Plain(0.40f), Plain(0.42f), Plain(0.44f), Plain(0.46f), Plain(0.48f)})});
    ASSERT_NE(g, nullptr);
    level = g->GetLevel();
  }
  void HoldNow() {
    Hold();
    // The touch reaches the game only when a frame runs; without it the cuts that follow would
    // count as released and score nothing.
    Frame();
    ASSERT_TRUE(g->Touched());
  }
  // Cuts `n` layers of `pipe` and returns the points each one scored.
  std::vector<int> Cut(Pipe* pipe, int n) {
    // Points are read as the change in score around each hit, so they show the multiplier in force
    // for that layer. Passing fewer than the pipe's layer count leaves the pipe partly cut.
    level->SetCurrentPipe(pipe);
    std::vector<int> points;
    for (int i = 0; i < n; ++i) {
      const int before = g->Score();
      level->HitLayer(i);
      points.push_back(g->Score() - before);
    }
    return points;
  }
};

TEST_F(LevelTest, PipesFollowThePatternWithTheCursorStartingAtZero) {
  std::vector<int> indices;
  for (Pipe* p : PipesOf(*level)) indices.push_back(p->Index());
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2}));
  // The cursor stands at zero although three pipes exist, so the next spawn takes index 1, not 3.
  // Four spawns add 1, 2, 3, 4.
  for (int i = 0; i < 4; ++i) level->SpawnNextPipe();
  indices.clear();
  for (Pipe* p : PipesOf(*level)) indices.push_back(p->Index());
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 1, 2, 3, 4}));
  // At most five live pipes: the oldest ones were retired.
  EXPECT_EQ(level->Queue().size(), 5u);
  EXPECT_FALSE(PipesOf(*level)[0]->gameObject().activeSelf());
  // Pipes stack top to bottom without gaps.
  auto pipes = PipesOf(*level);
  // Positions are pipe centres, so half a length is taken off the upper pipe and added to the
  // lower one to compare the edges that meet.
  for (std::size_t i = 1; i < pipes.size(); ++i) {
    const float aboveBottom = pipes[i - 1]->transform().localPosition().y - pipes[i - 1]->Length() / 2.f;
    const float top = pipes[i]->transform().localPosition().y + pipes[i]->Length() / 2.f;
    EXPECT_NEAR(aboveBottom, top, 1e-4f);
  }
}

TEST_F(LevelTest, PerfectPipesRaiseTheMultiplierUpToFive) {
  HoldNow();
  Pipe* pipe = PipesOf(*level)[0];
  const int n = static_cast<int>(pipe->Layers().size());
  ASSERT_GE(n, 4);
  std::vector<int> perPipe;
  // The same pipe is cut in full six times, each pass counting as another perfect pipe. The
  // multiplier moves only between passes, so all layers of one pass score alike, and the sixth
  // pass stays at 5.
  for (int k = 0; k < 6; ++k) {
    auto points = Cut(pipe, n);
    for (int p : points) EXPECT_EQ(p, points.front());
    perPipe.push_back(points.front());
    EXPECT_TRUE(level->LastPerfect());
  }
  EXPECT_EQ(perPipe, (std::vector<int>{1, 2, 3, 4, 5, 5}));
  EXPECT_TRUE(g->perfectText->activeSelf());
}

TEST_F(LevelTest, APartlyCutPipeDropsTheComboAtTheNextEntry) {
  HoldNow();
  auto pipes = PipesOf(*level);
  Cut(pipes[0], static_cast<int>(pipes[0]->Layers().size()));
  EXPECT_EQ(level->ComboCount(), 2);
  // One layer short of the full pipe is enough to lose the perfect mark.
  Cut(pipes[1], static_cast<int>(pipes[1]->Layers().size()) - 1);
  EXPECT_FALSE(level->LastPerfect());
  // The slicer enters the next pipe wide enough: the combo goes back to 1.
  g->GetSlicer()->transform().setLocalScale(glm::vec3(1.3f));
  g->GetSlicer()->onTriggerEnter(*pipes[2]->trigger);
  EXPECT_EQ(level->CurrentPipe(), pipes[2]);
  EXPECT_EQ(level->ComboScore(), 0);
  EXPECT_EQ(level->ComboCount(), 1);
}

TEST_F(LevelTest, LayersPassedWhileReleasedScoreNothing) {
  Pipe* pipe = PipesOf(*level)[0];
  level->SetCurrentPipe(pipe);
  // Switched on beforehand, so that finding it off afterwards shows the released hit hid it.
  g->comboText->gameObject().setActive(true);
  level->HitLayer(0);
  EXPECT_EQ(g->Score(), 0);
  EXPECT_EQ(g->LayerCount(), 0);
  EXPECT_EQ(level->ComboScore(), 0);
  EXPECT_FALSE(g->comboText->gameObject().activeSelf());
}

TEST_F(LevelTest, TheFinishPipeComesAfterLayerInLevelPlusOneCutsAndEndsTheColumn) {
  HoldNow();
  EXPECT_EQ(g->LayerInLevel(), 30);
  level->SetCurrentPipe(PipesOf(*level)[1]);
  // Hitting index 0 again and again still counts as a cut each time. 15 of 30 fills the gauge to
  // half, 30 cuts do not finish the level, and the 31st does.
  for (int i = 0; i < 15; ++i) level->HitLayer(0);
  EXPECT_FLOAT_EQ(g->fillbasket->fillAmount(), 0.5f);
  for (int i = 0; i < 15; ++i) level->HitLayer(0);
  EXPECT_FALSE(level->Finished());
  level->HitLayer(0);
  EXPECT_TRUE(level->Finished());
  Pipe* finish = nullptr;
  for (int i = 0; i < level->gameObject().childCount(); ++i)
    if (auto* p = level->gameObject().child(i)->getComponent<Pipe>(); p && p->isFinish) finish = p;
  ASSERT_NE(finish, nullptr);
  // The current pipe is number 1, so the finish goes under number 2. Its centre lies half of its
  // own length of 10, that is 5, below that pipe's bottom edge.
  Pipe* a = level->Queue()[2];
  EXPECT_FLOAT_EQ(finish->Radius(), a->Radius());
  EXPECT_FLOAT_EQ(finish->Length(), 10.f);
  EXPECT_NEAR(finish->transform().localPosition().y, a->transform().localPosition().y - a->Length() / 2.f - 5.f, 1e-4f);
  const std::size_t children = static_cast<std::size_t>(level->gameObject().childCount());
  // Once the finish is placed, a further spawn must add nothing under the level.
  level->SpawnNextPipe();
  EXPECT_EQ(static_cast<std::size_t>(level->gameObject().childCount()), children);
}

TEST(FinishPlacement, TheFinishContinuesThePipeBelowTheSlicers) {
  // The slicer's pipe anywhere in the live queue; in the last one the finish follows it directly.
  for (std::size_t current : {0u, 1u, 2u, 4u}) {
    SCOPED_TRACE(current);
    struct Field : PlayField {
      void TestBody() override {}
    } field;
    Gameplay* g = field.Start({Pattern({Plain(0.40f), Plain(0.42f), Plain(0.44f), Plain(0.46f), Plain(0.48f)})});
    ASSERT_NE(g, nullptr);
    Level& level = *g->GetLevel();
    // Two spawns on top of the starting three fill the queue to its five live pipes.
    level.SpawnNextPipe();
    level.SpawnNextPipe();
    const std::vector<Pipe*> queue(level.Queue().begin(), level.Queue().end());
    ASSERT_EQ(queue.size(), 5u);
    level.SetCurrentPipe(queue[current]);
    level.AddFinish();
    Pipe* finish = nullptr;
    for (int i = 0; i < level.gameObject().childCount(); ++i)
      if (auto* p = level.gameObject().child(i)->getComponent<Pipe>(); p && p->isFinish) finish = p;
    ASSERT_NE(finish, nullptr);
    // The finish goes below the pipe after the current one, capped at the last index. Current 1
    // gives pipe 2, with pipes 3 and 4 switched off; current 4 has no next pipe and gives 4
    // itself.
    const std::size_t a = std::min<std::size_t>(current + 1, 4);
    EXPECT_FLOAT_EQ(finish->Radius(), queue[a]->Radius());
    EXPECT_NEAR(finish->transform().localPosition().y,
                queue[a]->transform().localPosition().y - queue[a]->Length() / 2.f - 5.f, 1e-4f);
    for (std::size_t i = 0; i < queue.size(); ++i) EXPECT_EQ(queue[i]->gameObject().activeSelf(), i <= a) << i;
  }
}

TEST_F(LevelTest, LayersAreRecycledOnlyWhenStrictlyAboveTheView) {
  // The tangent of minus 10 degrees is about -0.176, so the offset is 0.6 + 0.705, about 1.305
  // above the camera.
  EXPECT_NEAR(level->OffsetY(), 0.6f - std::tan(glm::radians(20.f - 30.f)) * 4.f, 1e-4f);
  ASSERT_FALSE(level->VisibleLayers().empty());
  Kelu::Layer* front = level->VisibleLayers().front();
  eng::Object* rig = g->cameraObject;
  auto place = [&](float aboveBy) {
    const float cameraY = g->GetCamera()->transform().position().y;
    // Solves for the camera height that puts the front layer exactly aboveBy over the recycling
    // limit, which is the camera's height plus the offset. The rig is then shifted by the
    // difference.
    const float want = front->transform().position().y - level->OffsetY() - aboveBy;
    rig->transform().setPosition(rig->transform().position() + glm::vec3(0.f, want - cameraY, 0.f));
  };
  g->SetSpeed(0.f);
  place(0.f);
  level->Step();
  EXPECT_EQ(level->VisibleLayers().front(), front);
  place(0.001f);
  for (int i = 0; i < 5; ++i) level->SpawnNextPipe();  // enough layers to have some waiting
  const std::size_t waiting = level->WaitingLayers().size(), visible = level->VisibleLayers().size();
  ASSERT_GT(waiting, 0u);
  level->Step();
  EXPECT_NE(level->VisibleLayers().front(), front);
  EXPECT_FALSE(front->gameObject().activeSelf());
  EXPECT_EQ(level->WaitingLayers().size(), waiting - 1);  // one shown in its place
  EXPECT_EQ(level->VisibleLayers().size(), visible);
  EXPECT_TRUE(level->VisibleLayers().back()->gameObject().activeSelf());
  level->Step();  // the new front is far below: nothing more this frame
  EXPECT_EQ(level->WaitingLayers().size(), waiting - 1);
}

// Counts the times its object is switched on.
struct Wakes : eng::Component {
  // Must be set before the object is switched on, since onEnable writes through it. The test
  // attaches the component while the layer is off.
  int* count = nullptr;
  void onEnable() override { ++*count; }
};

TEST_F(LevelTest, ARecycledLayerWaitsSwitchedOffThenShowsWithItsFruitInPlace) {
  g->SetSpeed(0.f);
  Kelu::Layer* layer = level->VisibleLayers().front();
  eng::Object& o = layer->gameObject();
  // Just above the view: the layer and its fruit go back to their pools.
  eng::Object* rig = g->cameraObject;
  const float want = layer->transform().position().y - level->OffsetY() - 0.001f;
  rig->transform().setPosition(rig->transform().position() +
                               glm::vec3(0.f, want - g->GetCamera()->transform().position().y, 0.f));
  level->Step();
  ASSERT_FALSE(o.activeSelf());
  int wakes = 0;
  o.addComponent<Wakes>()->count = &wakes;
  std::vector<eng::Object*> fruit;
  for (int i = 0; i < o.childCount(); ++i) {
    fruit.push_back(o.child(i));
    o.child(i)->addComponent<Wakes>()->count = &wakes;
  }
  ASSERT_FALSE(fruit.empty());

  level->SpawnNextPipe();  // the pools hand back the last copies first: this layer and its fruit
  ASSERT_EQ(layer->Pipe(), level->Queue().back());
  ASSERT_EQ(level->WaitingLayers().back()->Pipe(), layer->Pipe());
  EXPECT_EQ(wakes, 0) << "a waiting layer or its fruit was switched on";

  o.setActive(true);  // its turn in the column
  int shown = 0;
  for (int i = 0; i < o.childCount(); ++i) {
    eng::Object* f = o.child(i);
    EXPECT_TRUE(f->activeInHierarchy());
    // Counts only fruit that carries a wake counter; the layer may also hold other pieces, which
    // would not add to the total checked below.
    if (std::find(fruit.begin(), fruit.end(), f) != fruit.end()) ++shown;
    const eng::Transform& t = f->transform();
    // Rebuilds the world matrix from the parent and the local values, so a stale matrix kept from
    // the fruit's earlier place would show up as a difference.
    const glm::mat4 fresh = o.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.f), t.localScale());
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r) EXPECT_NEAR(t.localToWorldMatrix()[c][r], fresh[c][r], 1e-5f);
  }
  EXPECT_GT(shown, 0);
  EXPECT_EQ(wakes, 1 + shown);  // once each, the layer and its own fruit
}

TEST_F(LevelTest, ALayersFirstCutMakesNothingOnTheHeap) {
  HoldNow();
  ASSERT_GE(level->VisibleLayers().size(), 2u);
  level->VisibleLayers()[0]->Break();  // the first cut of the level sets up its sound and effects
  Kelu::Layer* layer = level->VisibleLayers()[1];
  // A layer without fruit would make the check below pass without testing anything.
  ASSERT_GT(layer->gameObject().childCount(), 0);
  allocation_counting::allocations = 0;
  allocation_counting::counting = true;
  layer->Break();
  allocation_counting::counting = false;
  EXPECT_EQ(allocation_counting::allocations.load(), 0);
}

TEST(LevelSize, LayerInLevelGrowsTwoPerLevelUpToAHundred) {
  struct Case {
    int level, expected;
  };
  // Follows 30 + 2 × (level - 1): level 10 gives 48 and level 36 gives exactly 100. Level 50 would
  // give 128 and is held at 100.
  for (Case c : {Case{1, 30}, Case{10, 48}, Case{36, 100}, Case{50, 100}}) {
    struct Field : PlayField {
      void TestBody() override {}
    } field;
    // Set before Start, because the scene built there takes its size from the profile's level.
    Kelu::Profile::Instance()->SetLevel(c.level);
    Gameplay* g = field.Start({Pattern({Plain(), Plain(), Plain()})});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->LayerInLevel(), c.expected) << c.level;
  }
}

}  // namespace
