// The shine behind a highlighted item: one endless, even turn while active; switched off it stands
// still, and switched on again it runs one fresh turn, never two at once.
#include <gtest/gtest.h>

#include <cmath>

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "screens/shine.h"
#include "support/test_world.h"

namespace {

struct ShineTest : ::testing::Test {
  static constexpr float kStep = 0.125f;
  TestWorld world{"zandor-shine"};
  eng::Object* rays = nullptr;
  Kelu::Shine* shine = nullptr;

  ShineTest() {
    world.boot();
    eng::Canvas* canvas = Kelu::ui::MakeCanvas(nullptr, "Canvas", 0);
    rays = Kelu::ui::MakeNode(&canvas->gameObject(), "Rays", {0.5f, 0.5f}, {0.f, 0.f}, {300.f, 300.f});
    rays->setActive(false);  // wired while inactive, as the scene builders do
    shine = rays->addComponent<Kelu::Shine>();
    shine->image = &eng::RectNode::of(*rays);
    shine->time = 4.f;
    rays->setActive(true);
  }
  void Run(float seconds) {
    for (float t = 0.f; t < seconds - 1e-4f; t += kStep) world.frame(kStep);
  }
  float Turned() const { return rays->transform().localEulerAngles().z; }
};

TEST_F(ShineTest, TurnsEvenlyOnceAroundPerTimeAndKeepsGoing) {
  Run(1.f);
  EXPECT_NEAR(Turned(), 90.f, 0.5f);
  Run(1.f);
  EXPECT_NEAR(Turned(), 180.f, 0.5f);
  Run(2.5f);  // past the end of the first turn
  EXPECT_NEAR(Turned(), 45.f, 0.5f);
  EXPECT_TRUE(shine->tweener.isActive());
}

TEST_F(ShineTest, OffStandsStillAndOnAgainRunsOneFreshTurn) {
  Run(1.f);
  const eng::Tween first = shine->tweener;
  const int before = eng::Tweens::activeCount();

  rays->setActive(false);
  EXPECT_FALSE(first.isActive());
  EXPECT_EQ(eng::Tweens::activeCount(), before - 1);
  const float stopped = Turned();
  Run(1.f);
  EXPECT_FLOAT_EQ(Turned(), stopped);

  rays->setActive(true);
  EXPECT_NE(shine->tweener, first);
  EXPECT_TRUE(shine->tweener.isActive());
  EXPECT_EQ(eng::Tweens::activeCount(), before);
  EXPECT_FLOAT_EQ(Turned(), 0.f) << "a fresh turn starts square";
  Run(1.f);
  EXPECT_NEAR(Turned(), 90.f, 0.5f) << "at the full pace, not the rest of the old turn's";
}

}  // namespace
