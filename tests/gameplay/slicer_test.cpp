#include <gtest/gtest.h>

#include "platform/physics/colliders.h"
#include "play_field.h"

namespace {
using namespace testing_play;
using Kelu::Gameplay;
using Kelu::Pipe;
using Kelu::Slicer;

struct SlicerTest : PlayField {
  Gameplay* g = nullptr;
  Slicer* slicer = nullptr;
  void SetUp() override {
    g = Start({Pattern({Plain(0.5f), Plain(0.6f), Plain(0.3f)})});
    ASSERT_NE(g, nullptr);
    slicer = g->GetSlicer();
    g->SetSpeed(0.f);  // keep the column still: these tests move the slicer by hand
  }
  Pipe* PipeAt(std::size_t i) { return g->GetLevel()->Queue()[i]; }
  void Enter(Pipe* pipe) { slicer->onTriggerEnter(*pipe->trigger); }
  float Width() const { return slicer->transform().localScale().x; }
  Pipe* AddFinish() {
    g->GetLevel()->AddFinish();
    for (int i = 0; i < g->GetLevel()->gameObject().childCount(); ++i)
      if (auto* p = g->GetLevel()->gameObject().child(i)->getComponent<Pipe>(); p && p->isFinish) return p;
    return nullptr;
  }
};

TEST_F(SlicerTest, HoldingShrinksToThePipePlusMarginAndNoFurther) {
  EXPECT_FLOAT_EQ(Width(), 1.3f);
  Enter(PipeAt(0));  // radius 0.5
  EXPECT_FLOAT_EQ(slicer->D(), 1.05f);
  Hold();
  Frames(30);
  EXPECT_FLOAT_EQ(Width(), 1.05f);
  EXPECT_FLOAT_EQ(slicer->transform().localScale().y, 1.3f);
  Release();
  Frames(30);
  EXPECT_GE(Width(), 1.3f);
  EXPECT_LT(Width(), 1.3f + 1.3f * 8.f / 60.f);
}

TEST_F(SlicerTest, EnteringAWiderPipeTooTightEndsTheRun) {
  struct Case {
    float width;
    bool loses;
  };
  for (Case c : {Case{1.05f, true}, Case{1.25f, false}, Case{1.3f, false}}) {
    SCOPED_TRACE(c.width);
    slicer->transform().setLocalScale({c.width, 1.3f, c.width});
    const std::size_t pipes = g->GetLevel()->Queue().size();
    Enter(PipeAt(1));  // radius 0.6: d = 1.25
    EXPECT_EQ(g->InLoseState(), c.loses);
    EXPECT_EQ(g->GetLevel()->Queue().size(), pipes + 1);  // the column grows all the same
    if (c.loses) break;
  }
}

TEST_F(SlicerTest, ANarrowerPipeIsSafeWhileTight) {
  Enter(PipeAt(0));
  slicer->transform().setLocalScale({1.05f, 1.3f, 1.05f});
  Enter(PipeAt(2));  // radius 0.3
  EXPECT_FALSE(g->InLoseState());
  EXPECT_FLOAT_EQ(slicer->D(), 0.65f);
  Hold();
  Frames(20);
  EXPECT_FLOAT_EQ(Width(), 0.65f);
}

TEST_F(SlicerTest, SpinSpeedRampsAt360PerSecondAndTheAngleStaysBelow360) {
  EXPECT_FLOAT_EQ(slicer->RotateSpeed(), 60.f);
  Hold();
  Frame();  // the press is seen; the ramp starts with the next frame's spin
  int frames = 0;
  while (slicer->RotateSpeed() < 360.f && frames < 200) {
    Frame();
    ++frames;
    EXPECT_LE(slicer->Angle(), 360.f);
  }
  // 300 degrees per second of climb at 360 per second squared: 0.83 s, 50 frames at 60 fps.
  EXPECT_NEAR(frames, 50, 1);
  Release();
  Frames(60);
  EXPECT_FLOAT_EQ(slicer->RotateSpeed(), 60.f);
}

TEST_F(SlicerTest, AnExplodedSlicerEntersNoPipe) {
  Enter(PipeAt(0));
  const std::size_t pipes = g->GetLevel()->Queue().size();
  slicer->Explode();
  Enter(PipeAt(1));  // wide enough: alive, this would be an entry
  EXPECT_EQ(g->GetLevel()->CurrentPipe(), PipeAt(0));
  EXPECT_EQ(g->GetLevel()->Queue().size(), pipes);
  EXPECT_FLOAT_EQ(slicer->D(), 1.05f);
}

TEST_F(SlicerTest, AnExplodedSlicerDoesNotWinAtTheFinish) {
  Pipe* finish = AddFinish();
  ASSERT_NE(finish, nullptr);
  slicer->Explode();
  Enter(finish);
  EXPECT_FALSE(g->InWinState());
  slicer->Revive();
  Enter(finish);
  EXPECT_TRUE(g->InWinState());
}

TEST_F(SlicerTest, ARevivedCrashIntoTheFinishWins) {
  Pipe* finish = AddFinish();
  ASSERT_NE(finish, nullptr);
  slicer->transform().setLocalScale({0.5f, 1.3f, 0.5f});  // too tight for the finish
  Enter(finish);
  ASSERT_TRUE(g->InLoseState());
  g->Revive();  // the slicer is inside the finish pipe already: no entry will come
  EXPECT_TRUE(g->InWinState());
}

}  // namespace
