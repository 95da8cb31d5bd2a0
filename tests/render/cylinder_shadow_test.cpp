#include "platform/render/cylinder_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <random>

using namespace eng;

namespace {

// The play camera's view of the column: 4 units out, 1.3 up, looking 20 degrees down.
const glm::vec3 kEye(0.f, 1.3f, -4.f);
const glm::vec3 kForward = glm::normalize(glm::vec3(0.f, -std::sin(glm::radians(20.f)), std::cos(glm::radians(20.f))));
constexpr float kNear = 0.1f;

SolidCylinder Pipe(float radius, float bottom, float top) {
  return {glm::vec3(0.f), {0.f, 1.f, 0.f}, radius, bottom, top};
}

// A point on a ring round the pipe: degrees from +x toward +z (the far side is +z).
glm::vec3 OnRing(float radius, float degrees, float height) {
  const float a = glm::radians(degrees);
  return {radius * std::cos(a), height, radius * std::sin(a)};
}

// Whether the ray from the eye to p meets the solid cylinder in front of the near plane before
// reaching p: the truth the shadow test must never overstate.
bool Blocked(const SolidCylinder& c, glm::vec3 eye, glm::vec3 forward, glm::vec3 p) {
  const glm::vec3 d = p - eye, o = eye - c.base;
  const float oh = glm::dot(o, c.axis), dh = glm::dot(d, c.axis);
  const glm::vec3 oa = o - oh * c.axis, da = d - dh * c.axis;
  const float a = glm::dot(da, da), b = 2.f * glm::dot(oa, da), k = glm::dot(oa, oa) - c.radius * c.radius;
  const float disc = b * b - 4.f * a * k;
  if (a <= 0.f || disc <= 0.f) return false;
  float t0 = (-b - std::sqrt(disc)) / (2.f * a), t1 = (-b + std::sqrt(disc)) / (2.f * a);
  float s0 = (c.bottom - oh) / dh, s1 = (c.top - oh) / dh;
  if (s0 > s1) std::swap(s0, s1);
  t0 = std::max({t0, s0, 0.f});
  t1 = std::min(t1, s1);
  return t0 <= t1 && t0 < 0.999f && glm::dot(d * t0, forward) >= kNear;
}

// Points all through the ball: its surface and two shells inside, and the centre.
std::vector<glm::vec3> BallPoints(glm::vec3 centre, float radius) {
  std::vector<glm::vec3> out{centre};
  for (const float shell : {1.f, 0.66f, 0.33f})
    for (int i = 0; i < 16; ++i)
      for (int j = 0; j <= 8; ++j) {
        const float phi = glm::two_pi<float>() * static_cast<float>(i) / 16.f;
        const float theta = glm::pi<float>() * static_cast<float>(j) / 8.f;
        out.push_back(centre +
                      radius * shell *
                          glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)));
      }
  return out;
}

bool AllBlocked(const SolidCylinder& c, glm::vec3 eye, glm::vec3 forward, glm::vec3 centre, float radius) {
  for (const glm::vec3& p : BallPoints(centre, radius))
    if (!Blocked(c, eye, forward, p)) return false;
  return true;
}

}  // namespace

TEST(CylinderShadow, HidesFruitWhollyBehindThePipeAndNothingPartlySeen) {
  // A pipe of radius 0.45 from 3.5 below the camera's height up to its height; fruit of radius
  // 0.1 centred on the pipe's surface, as the rings put them.
  struct Case {
    const char* name;
    glm::vec3 centre;
    float radius;
    bool hidden;
  };
  const float r = 0.45f;
  const Case cases[] = {
      {"straight behind, low in the pipe", OnRing(r, 90.f, -2.f), 0.1f, true},
      {"behind, a quarter turn off the back", OnRing(r, 55.f, -2.f), 0.1f, true},
      {"behind, other side", OnRing(r, 125.f, -1.5f), 0.1f, true},
      {"at the silhouette", OnRing(r, 0.f, -2.f), 0.1f, false},
      {"just behind the silhouette, still peeking out", OnRing(r, 20.f, -2.f), 0.1f, false},
      {"in front", OnRing(r, -90.f, -2.f), 0.1f, false},
      {"behind but too large to hide", OnRing(r, 90.f, -2.f), 0.7f, false},
      {"behind, seen over the pipe's top", OnRing(r, 90.f, 0.f), 0.1f, false},
      {"behind, far enough below the pipe to be seen past its bottom", OnRing(r, 90.f, -6.f), 0.1f, false},
      {"behind, a little below the pipe, which still covers it", OnRing(r, 90.f, -3.8f), 0.1f, true},
      {"far behind, in its shadow", OnRing(r + 2.f, 90.f, -2.f), 0.1f, true},
      {"far behind, off to the side", OnRing(r + 2.f, 30.f, -2.f), 0.1f, false},
  };
  const SolidCylinder pipe = Pipe(r, -3.5f, 0.f);
  const CylinderShadow shadow(pipe, kEye, kForward, kNear);
  ASSERT_TRUE(shadow.valid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shadow.hides(c.centre, c.radius), c.hidden);
    // Every hidden case is truly hidden; the visible ones have a point in sight.
    EXPECT_EQ(AllBlocked(pipe, kEye, kForward, c.centre, c.radius), c.hidden);
  }
}

TEST(CylinderShadow, HidesNothingWhenTheEyeIsInsideOrTheWallBeforeTheNearPlane) {
  const SolidCylinder pipe = Pipe(0.45f, -3.5f, 0.f);
  const glm::vec3 behind = OnRing(0.45f, 90.f, -2.f);
  EXPECT_FALSE(CylinderShadow(pipe, {0.f, 1.f, -0.2f}, kForward, kNear).valid());
  EXPECT_FALSE(CylinderShadow(pipe, {0.f, 1.f, -0.2f}, kForward, kNear).hides(behind, 0.1f));
  // With the near plane past the pipe's front (about 4.2 deep there) but short of the fruit
  // (about 5.3), the wall in front of the fruit is clipped away.
  EXPECT_TRUE(CylinderShadow(pipe, kEye, kForward, kNear).hides(behind, 0.1f));
  EXPECT_FALSE(CylinderShadow(pipe, kEye, kForward, 4.5f).hides(behind, 0.1f));
}

TEST(CylinderShadow, StackedPipesHideTogetherOnlyWhereTheUpperIsAsWide) {
  // Fruit high on a lower pipe: the rays to it enter the column's wall above that pipe's top.
  const glm::vec3 fruit = OnRing(0.45f, 90.f, -0.3f);
  struct Case {
    const char* name;
    float upperRadius, upperGap;
    bool hidden;
  };
  const Case cases[] = {
      {"alone", 0.f, 0.f, false},
      {"under a wider pipe", 0.6f, 0.f, true},
      {"under an equal pipe", 0.45f, 0.f, true},
      // The lower pipe holds the narrower one's radius: the two hide as one narrow column.
      {"under a narrower pipe", 0.3f, 0.f, true},
      {"under a pipe too thin to hide it", 0.05f, 0.f, false},
      {"under a wider pipe with a gap between", 0.6f, 0.05f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SolidCylinder> stack{Pipe(0.45f, -3.5f, 0.f)};
    if (c.upperRadius > 0.f) stack.push_back(Pipe(c.upperRadius, c.upperGap, 3.5f));
    joinStackedCylinders(stack);
    bool hidden = false;
    for (const SolidCylinder& s : stack) hidden = hidden || CylinderShadow(s, kEye, kForward, kNear).hides(fruit, 0.1f);
    EXPECT_EQ(hidden, c.hidden);
    if (hidden) {
      // True for the pair as a whole: each ray meets one of the two.
      for (const glm::vec3& p : BallPoints(fruit, 0.1f))
        EXPECT_TRUE(Blocked(Pipe(0.45f, -3.5f, 0.f), kEye, kForward, p) || Blocked(stack[1], kEye, kForward, p));
    }
  }
}

TEST(CylinderShadow, WhatItHidesIsHiddenWhereverTheFruitAndPipeAre) {
  // Random rings round random pipes under random eyes: a sphere the test hides has every point
  // behind the wall. Also a good share of the far side goes, or the test is of no use.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0.f, 1.f);
  int hidden = 0, farSide = 0;
  for (int i = 0; i < 3000; ++i) {
    const float r = 0.3f + 0.3f * u(rng);
    const SolidCylinder pipe{glm::vec3(0.f, -10.f * u(rng), 0.f), {0.f, 1.f, 0.f}, r, -1.75f, 1.75f};
    const glm::vec3 eye = pipe.base + glm::vec3(6.f * u(rng) - 3.f, 6.f * u(rng) - 2.f, -2.f - 4.f * u(rng));
    const glm::vec3 forward = glm::normalize(pipe.base - eye);
    const float degrees = 360.f * u(rng), s = 0.05f + 0.15f * u(rng);
    const glm::vec3 centre = pipe.base + OnRing(r + 0.1f * u(rng) - 0.05f, degrees, 3.4f * u(rng) - 1.7f);
    const CylinderShadow shadow(pipe, eye, forward, kNear);
    const bool behind =
        glm::dot(centre - pipe.base, glm::normalize(glm::vec3(pipe.base - eye) * glm::vec3(1, 0, 1))) > 0.f;
    farSide += behind;
    if (!shadow.hides(centre, s)) continue;
    ++hidden;
    EXPECT_TRUE(AllBlocked(pipe, eye, forward, centre, s)) << "case " << i;
  }
  EXPECT_GT(hidden, farSide / 4) << hidden << " of " << farSide;
}
