#pragma once
#include <gtest/gtest.h>

#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"

namespace tweentest {

// A runtime with its tween system, driven by whole frames of a fixed length.
struct TweenTest : ::testing::Test {
  static constexpr float kStep = 0.125f;  // exact in binary, so loop ends land on frames

  eng::Runtime rt;
  eng::Tweens tweens;

  void frame(float dt = kStep) { rt.frame(dt); }
  void run(float seconds, float dt = kStep) {
    for (float t = 0.f; t < seconds - 1e-4f; t += dt) rt.frame(dt);
  }
};

}  // namespace tweentest
