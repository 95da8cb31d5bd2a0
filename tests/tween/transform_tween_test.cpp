/*
 * Runs tweens on the transforms of real objects and compares them, midway and at the end, with
 * values worked out by hand. The first tests cover moves, scales, turns and punches, including
 * parents that shift, scale or tilt the space. The later ones cover how tweens stop, by completion
 * on request, a destroyed object, an id or a target. Linear easing is set where an exact midway
 * value is checked, since only then is half the time half the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "tween/tween_fixture.h"

using namespace eng;
using tweentest::TweenTest;

namespace {

void expectVec(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Same orientation (q and -q are one rotation).
void expectRotation(glm::quat actual, glm::quat expected) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so a size
  // of 1 means no angle is left.
  EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.f, 1e-4f);
}

// Heading of the forward axis in the ground plane, in degrees from -180 to 180; a turn past half a
// circle wraps, so callers that add up turns must unwrap it.
float yawOf(const Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TweenTest, MovesAndScalesReachTheirTargetsInTheirOwnSpace) {
  Object* parent = Object::create("parent");
  parent->transform().setLocalPosition({10.f, 0.f, 0.f});
  parent->transform().setLocalScale(glm::vec3(2.f));
  Object* a = Object::create("a", parent);
  Object* b = Object::create("b", parent);
  a->transform().setLocalPosition({1.f, 2.f, 3.f});
  b->transform().setLocalScale(glm::vec3(1.3f));

  Tweens::localMove(a->transform(), {0.f, 4.f, 0.f}, 1.f).setEase(Ease::Linear);
  Tweens::scale(b->transform(), 1.f, 0.5f);
  Object* c = Object::create("c", parent);
  // The target is in world space. The parent sits at x = 10 with scale 2, so world 0 is local -5,
  // as 10 + 2 * -5 = 0.
  Tweens::move(c->transform(), {0.f, 0.f, 0.f}, 1.f);
  Object* d = Object::create("d", parent);
  d->transform().setLocalPosition({1.f, 2.f, 3.f});
  Tweens::localMoveY(d->transform(), -8.f, 1.f).setEase(Ease::Linear);
  run(0.5f);
  // Halfway from (1, 2, 3) to (0, 4, 0).
  expectVec(a->transform().localPosition(), {0.5f, 3.f, 1.5f});
  expectVec(d->transform().localPosition(), {1.f, -3.f, 3.f});
  // Moves x in mid-flight: the tween must write y alone, or x would jump back to 1 by the end.
  d->transform().setLocalPosition({5.f, -3.f, 3.f});  // axis tweens leave the other axes alone
  expectVec(b->transform().localScale(), glm::vec3(1.f));
  run(0.5f);
  expectVec(a->transform().localPosition(), {0.f, 4.f, 0.f});
  expectVec(c->transform().position(), {0.f, 0.f, 0.f});
  expectVec(c->transform().localPosition(), {-5.f, 0.f, 0.f});
  expectVec(d->transform().localPosition(), {5.f, -8.f, 3.f});
}

// Two whole turns end at the starting orientation, so the end pose alone cannot show that the
// object turned. The test adds up the yaw of each frame instead: 16 frames of 45 degrees make 720.
TEST_F(TweenTest, EulerRotationTurnsFullCirclesBeyond360) {
  Object* o = Object::create("fruit");
  Tween t = Tweens::localRotateEuler(o->transform(), {0.f, 720.f, 0.f}, 2.f).setEase(Ease::Linear);
  // Unwrap the yaw frame by frame: each step turns 45 degrees, well inside half a turn.
  float previous = yawOf(o->transform());
  float turned = 0.f;
  for (int i = 0; i < 16; ++i) {
    frame();
    const float now = yawOf(o->transform());
    float step = now - previous;
    // Crossing the half turn, say from 180 to -135, reads as -315; adding 360 gives the real 45.
    if (step > 180.f) step -= 360.f;
    if (step < -180.f) step += 360.f;
    EXPECT_NEAR(step, 45.f, 1e-3f) << "frame " << i;
    turned += step;
    previous = now;
    if (i == 9) {
      EXPECT_NEAR(o->transform().localEulerAngles().y, 90.f, 1e-3f);  // 450 degrees in
    }
  }
  EXPECT_NEAR(turned, 720.f, 1e-2f);
  EXPECT_FALSE(t.isActive());
}

TEST_F(TweenTest, WorldEulerRotationRestartsEveryLoopFromItsStart) {
  Object* parent = Object::create("canvas");
  parent->transform().setLocalEulerAngles({0.f, 0.f, 30.f});
  Object* shine = Object::create("shine", parent);
  // The parent's tilt puts the start at 30 in world space, so the way to 390 is one full turn.
  // Start and end are the same orientation, and blending between the two as quaternions would not
  // move at all.
  Tween t = Tweens::rotateEuler(shine->transform(), {0.f, 0.f, 390.f}, 1.f).setEase(Ease::Linear).setLoops(-1);
  run(0.5f);
  // 30 + 180 after half a loop.
  EXPECT_NEAR(shine->transform().eulerAngles().z, 210.f, 1e-3f);
  run(1.25f);
  EXPECT_NEAR(shine->transform().eulerAngles().z, 300.f, 1e-3f);  // 0.75 of the loop from 30
  t.kill();
}

TEST_F(TweenTest, RotateAddSpinsAboutLocalAxesWithoutEndAndWaitsWhilePaused) {
  Object* icon = Object::create("icon");
  const glm::quat tilt = quatFromEuler({90.f, 0.f, 0.f});
  icon->transform().setLocalRotation(tilt);
  Tween spin = Tweens::rotateAdd(icon->transform(), {0.f, 0.f, 360.f}, 1.f)
                   .setLoops(-1, LoopType::Restart)
                   .setEase(Ease::Linear)
                   .pause();
  run(1.f);
  expectRotation(icon->transform().localRotation(), tilt);

  // Restart also ends the pause; without it the spin would stay at the tilt.
  spin.restart();
  for (int quarter = 1; quarter <= 41; ++quarter) {
    run(0.25f);
    // About the icon's own z axis, after its tilt.
    const glm::quat expected =
        tilt * glm::angleAxis(glm::radians(90.f * static_cast<float>(quarter)), glm::vec3(0, 0, 1));
    SCOPED_TRACE(quarter);
    expectRotation(icon->transform().localRotation(), expected);
  }
  EXPECT_TRUE(spin.isPlaying());
  // 41 quarter turns are ten whole loops and one quarter.
  EXPECT_EQ(spin.completedLoops(), 10);

  // A turn made by someone else meanwhile is kept: each step adds only its own delta.
  const glm::quat before = icon->transform().localRotation();
  icon->transform().rotate({0.f, 0.f, 10.f});
  run(0.25f);
  // The 10 degrees from outside plus the 90 of this quarter.
  expectRotation(icon->transform().localRotation(), before * glm::angleAxis(glm::radians(100.f), glm::vec3(0, 0, 1)));

  // Restarting mid-turn turns back what this loop added (half a turn), keeping the outside turn.
  spin.restart();
  expectRotation(icon->transform().localRotation(), tilt * glm::angleAxis(glm::radians(10.f), glm::vec3(0, 0, 1)));
}

struct PunchCase {
  float elasticity;
  bool crossesStart;
};

// Steps a punch in fine frames and records how far it swings to either side. Full elasticity must
// carry it past the start, while zero elasticity must keep it on the side of the punch.
TEST_F(TweenTest, PunchSwingsAroundTheStartAndEndsExactlyThere) {
  for (PunchCase c : {PunchCase{1.f, true}, PunchCase{0.f, false}}) {
    SCOPED_TRACE(c.elasticity);
    Object* level = Object::create("level");
    const glm::vec3 start{2.f, 3.f, 4.f};
    const glm::vec3 strength{0.f, 0.2f, 0.f};
    level->transform().setLocalPosition(start);
    int updates = 0, completions = 0;
    Tween punch = Tweens::punchPosition(level->transform(), strength, 0.3f, 10, c.elasticity)
                      .onUpdate([&] { ++updates; })
                      .onComplete([&] { ++completions; });
    float highest = 0.f, lowest = 0.f;
    int sideChanges = 0;
    float previous = 0.f;
    // The update limit ends the loop if the punch keeps updating without ever finishing; 0.3 s
    // takes only about 77 of these frames.
    while (punch.isActive() && updates < 1000) {
      frame(1.f / 256.f);
      const glm::vec3 p = level->transform().localPosition();
      EXPECT_FLOAT_EQ(p.x, start.x);
      EXPECT_FLOAT_EQ(p.z, start.z);
      const float offset = p.y - start.y;
      highest = std::max(highest, offset);
      lowest = std::min(lowest, offset);
      if (offset * previous < 0.f) ++sideChanges;
      // Keeps the last offset that was not zero, so that a frame exactly on the start does not
      // hide a change of side.
      if (offset != 0.f) previous = offset;
    }
    EXPECT_EQ(completions, 1);
    // Compared exactly, since a small leftover would add up over repeated punches.
    EXPECT_EQ(level->transform().localPosition(), start);
    EXPECT_GT(highest, 0.1f);
    // The peak may not pass the strength of 0.2; the margin covers rounding from subtracting the
    // start height.
    EXPECT_LE(highest, 0.2f + 1e-6f);
    if (c.crossesStart) {
      EXPECT_LT(lowest, -0.05f);
      EXPECT_EQ(sideChanges, 2);  // 10 swings a second over 0.3 s: out, back past the start, out
    } else {
      EXPECT_GE(lowest, -1e-6f);
    }
  }
}

TEST_F(TweenTest, PunchScaleKilledWithCompletionRestoresTheStartScale) {
  Object* o = Object::create("button");
  Tween t = Tweens::punchScale(o->transform(), glm::vec3(0.5f), 1.f);
  run(0.25f);
  // Makes sure the kill lands in mid-punch, as otherwise the last check would prove nothing.
  EXPECT_NE(o->transform().localScale(), glm::vec3(1.f));
  // Completing jumps to the end value, which for a punch is the scale it started from.
  t.kill(true);
  EXPECT_EQ(o->transform().localScale(), glm::vec3(1.f));
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
  Object* fruit = Object::create("fruit");
  Object* other = Object::create("other");
  int updates = 0, completions = 0;
  Tween move = Tweens::localMove(fruit->transform(), {0.f, 5.f, 0.f}, 1.f).onUpdate([&] { ++updates; }).onComplete([&] {
    ++completions;
  });
  float alpha = 1.f;
  // Drives a plain float, so setTarget is its only tie to the fruit.
  Tween fade = Tweens::to([&] { return alpha; }, [&](float a) { alpha = a; }, 0.f, 1.f).setTarget(fruit);
  Tween paused = Tweens::scale(fruit->transform(), 2.f, 1.f).pause();
  Tween untouched = Tweens::localMove(other->transform(), {1.f, 0.f, 0.f}, 1.f);
  // Targets the other object but still writes to the fruit's transform, so it must die with the
  // fruit all the same.
  Tween retargeted = Tweens::localMove(fruit->transform(), {1.f, 0.f, 0.f}, 1.f).setTarget(other);
  frame();
  destroy(fruit);
  frame();  // the fruit lives until the end of this frame
  // One update before destroy and one in the frame that still holds the fruit.
  EXPECT_EQ(updates, 2);
  const float alphaAtDeath = alpha;
  frame();
  EXPECT_FALSE(move.isActive());
  EXPECT_FALSE(fade.isActive());
  EXPECT_FALSE(paused.isActive());
  EXPECT_FALSE(retargeted.isActive());
  EXPECT_TRUE(untouched.isActive());
  EXPECT_EQ(updates, 2);
  // Dying with the object is no completion, so onComplete must stay silent.
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(alpha, alphaAtDeath);
}

TEST_F(TweenTest, KillByInstanceIdStopsTheTaggedFlightsOnly) {
  // A layer breaks: its fruits fly out tagged with the layer's id and tumble untagged.
  Object* layer = Object::create("layer");
  Object* otherLayer = Object::create("layer2");
  Object* fruits[2] = {Object::create("f0", layer), Object::create("f1", layer)};
  Object* otherFruit = Object::create("f2", otherLayer);
  for (Object* f : fruits) {
    Tweens::localMove(f->transform(), {6.f, 2.5f, 0.f}, 2.2f).setId(layer->instanceId());
    Tweens::localRotateEuler(f->transform(), {0.f, 46.f, 0.f}, 1.f);
  }
  Tweens::localMove(otherFruit->transform(), {6.f, 2.5f, 0.f}, 2.2f).setId(otherLayer->instanceId());
  run(0.5f);
  const glm::vec3 stopped = fruits[0]->transform().localPosition();
  // Only the two flights count; the tumbles turn the same fruits but carry no id.
  EXPECT_EQ(Tweens::kill(layer->instanceId()), 2);
  run(2.f);
  EXPECT_EQ(fruits[0]->transform().localPosition(), stopped);
  EXPECT_NEAR(fruits[1]->transform().localEulerAngles().y, 46.f, 1e-3f);  // untagged: finished
  // 0.5 s and 2 s outlast the 2.2 s flight, so the other layer's fruit has arrived.
  expectVec(otherFruit->transform().localPosition(), {6.f, 2.5f, 0.f});
}

TEST_F(TweenTest, KillTargetStopsOrCompletesOnlyThatObjectsTweens) {
  Object* slicer = Object::create("slicer");
  Object* camera = Object::create("camera");
  Tweens::scale(slicer->transform(), 1.f, 0.5f);
  Tweens::localMoveY(slicer->transform(), -10.f, 2.f);
  Tween cam = Tweens::localMove(camera->transform(), {0.f, -1.f, 0.f}, 1.f);
  // Neither tween was given a target by hand: a transform tween belongs to its object from the
  // start. Completing takes y straight to -10 without a frame being run.
  EXPECT_EQ(Tweens::killTarget(slicer, true), 2);
  expectVec(slicer->transform().localPosition(), {0.f, -10.f, 0.f});
  EXPECT_TRUE(cam.isActive());
  // The camera's tween is still live here, so a null target must match nothing rather than
  // everything.
  EXPECT_EQ(Tweens::killTarget(nullptr), 0);
}

}  // namespace
