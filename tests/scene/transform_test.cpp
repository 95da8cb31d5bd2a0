#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "platform/base/steady_math.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerAppliesZThenXThenY) {
  Runtime rt;
  Object* o = Object::create();
  // Rotating z by 90 turns +x into +y; x by 90 then turns +y into +z; y by 90 turns +z into +x.
  o->transform().setLocalEulerAngles({90, 90, 90});
  expectNear(o->transform().transformDirection({1, 0, 0}), {1, 0, 0});
  o->transform().setLocalEulerAngles({0, 90, 0});
  expectNear(o->transform().forward(), {1, 0, 0});  // left-handed: yaw right turns z toward x
  o->transform().setLocalEulerAngles({90, 0, 0});
  expectNear(o->transform().forward(), {0, -1, 0});
}

TEST(Transform, EulerReadBackIsWrappedInto0To360) {
  Runtime rt;
  Object* o = Object::create();
  struct Case {
    glm::vec3 in, out;
  };
  const Case cases[] = {
      {{0, -90, 0}, {0, 270, 0}},    {{10, 20, 30}, {10, 20, 30}}, {{0, 450, 0}, {0, 90, 0}},
      {{-10, 0, -5}, {350, 0, 355}}, {{0, 0, 180}, {0, 0, 180}},   {{30, 200, 100}, {30, 200, 100}},
  };
  for (const Case& c : cases) {
    o->transform().setLocalEulerAngles(c.in);
    const glm::vec3 back = o->transform().localEulerAngles();
    // Compare as rotations (an angle triple has more than one spelling) and check the range.
    const glm::quat q1 = quatFromEuler(c.out), q2 = quatFromEuler(back);
    EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.f, 1e-4f) << c.in.x << "," << c.in.y << "," << c.in.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
    }
  }
  o->transform().setLocalEulerAngles({10, 20, 30});
  expectNear(o->transform().localEulerAngles(), {10, 20, 30});
}

// The short form of the three turns gives exactly the floats of the full quaternion products, so
// every pose built from angles stays the same on every platform and after the change.
TEST(Transform, EulerRotationIsExactlyTheProductOfItsThreeTurns) {
  const glm::vec3 cases[] = {{0, 0, 0},        {90, 90, 90},       {-30, 45, 200},   {359.9f, -0.001f, 12.5f},
                             {180, -180, 540}, {7.3f, 1e-6f, -89}, {-46, 23.5f, 46}, {720.25f, 33, -271}};
  for (const glm::vec3 d : cases) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat full = smath::angleAxis(r.y, glm::vec3(0, 1, 0)) * smath::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                           smath::angleAxis(r.z, glm::vec3(0, 0, 1));
    const glm::quat q = quatFromEuler(d);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(q[k], full[k]) << d.x << " " << d.y << " " << d.z << " part " << k;
  }
}

TEST(Transform, WorldPoseFollowsTheParentChain) {
  Runtime rt;
  Object* root = Object::create("root");
  Object* mid = Object::create("mid", root);
  Object* leaf = Object::create("leaf", mid);
  root->transform().setLocalScale({2, 2, 2});
  mid->transform().setLocalScale({1, 3, 0.5f});
  leaf->transform().setLocalScale({0.5f, 1, 4});
  expectNear(leaf->transform().lossyScale(), {1, 6, 4});

  root->transform().setPosition({0, 10, 0});
  root->transform().setLocalEulerAngles({0, 90, 0});
  mid->transform().setLocalPosition({1, 0, 0});
  expectNear(mid->transform().position(), {0, 10, -2});  // +x turned to -z, doubled by the scale

  // Moving the root moves the cached children too.
  root->transform().setPosition({0, 0, 0});
  expectNear(mid->transform().position(), {0, 0, -2});
  expectNear(leaf->transform().inverseTransformPoint(leaf->transform().transformPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Transform, ReparentingKeepsWorldPoseOrLocalValues) {
  Runtime rt;
  Object* a = Object::create("a");
  Object* b = Object::create("b");
  a->transform().setPosition({5, 0, 0});
  a->transform().setLocalScale({2, 2, 2});
  b->transform().setPosition({1, 1, 1});
  b->setParent(a, true);
  expectNear(b->transform().position(), {1, 1, 1});
  expectNear(b->transform().lossyScale(), {1, 1, 1});
  Object* c = Object::create("c");
  c->transform().setLocalPosition({1, 0, 0});
  c->setParent(a, false);
  expectNear(c->transform().position(), {7, 0, 0});
  EXPECT_EQ(a->childCount(), 2);
  EXPECT_EQ(c->siblingIndex(), 1);
  c->setSiblingIndex(0);
  EXPECT_EQ(a->child(0), c);
  a->setParent(c);  // a cycle is refused
  EXPECT_EQ(a->parent(), nullptr);
}

}  // namespace
