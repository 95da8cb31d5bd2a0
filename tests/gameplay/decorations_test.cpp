// The decorative fruit pieces: a FruitSet builds its rings once from fresh copies of its template
// (counts rounded half to even, whole-degree steps, odd rings shifted, world angles), and an
// AutoRotate turns its object by its speed times the smoothed frame time.
#include <gtest/gtest.h>

#include <cmath>

#include "support/allocation_counter.h"

#include "gameplay/auto_rotate.h"
#include "gameplay/fruit.h"
#include "gameplay/fruit_set.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"

namespace {

// Signed difference of two angles in degrees, folded into -180..180.
float AngleGap(float a, float b) {
  float d = std::fmod(a - b, 360.f);
  if (d > 180.f) d -= 360.f;
  if (d < -180.f) d += 360.f;
  return d;
}

struct Decorations : ::testing::Test {
  eng::Runtime rt{7};
  Decorations() {
    rt.resources().registerPrefab("Decor/Fruit", [](eng::Object& root) {
      eng::Object* model = eng::Object::create("model", &root);
      root.addComponent<Kelu::Fruit>()->fruitObject = &model->transform();
    });
  }
  void Frame(float dt = 1.f / 60.f) { rt.frame(dt); }
};

struct SetCase {
  const char* name;
  float radius;
  bool withTemplate;
  int perRound;
  float objectSize;
  float scale;   // a
  int oddShift;  // 180 / perRound, whole degrees
  int step;      // 360 / perRound, whole degrees
};
void PrintTo(const SetCase& c, std::ostream* os) { *os << c.name; }

class FruitSetBuild : public Decorations, public ::testing::WithParamInterface<SetCase> {};

TEST_P(FruitSetBuild, BuildsItsRingsOnceFromTheFieldsAsGiven) {
  const SetCase& c = GetParam();
  // Turned, so that angles set in world space differ from local ones.
  eng::Object* holder = eng::Object::create("Holder");
  holder->transform().setEulerAngles({0.f, 30.f, 0.f});
  auto* set = holder->addComponent<Kelu::FruitSet>();
  set->radius = c.radius;
  if (c.withTemplate) set->template_ = rt.resources().prefab("Decor/Fruit");
  Frame();

  EXPECT_EQ(set->numberObjectsPerRound, c.perRound);
  EXPECT_FLOAT_EQ(set->objectSize, c.objectSize);
  if (!c.withTemplate) {
    EXPECT_EQ(holder->childCount(), 0);
    return;
  }
  ASSERT_EQ(holder->childCount(), set->numberRows * c.perRound);
  for (int i = 0; i < set->numberRows; ++i)
    for (int j = 0; j < c.perRound; ++j) {
      SCOPED_TRACE(testing::Message() << "row " << i << " fruit " << j);
      eng::Object* copy = holder->child(i * c.perRound + j);
      auto* fruit = copy->getComponent<Kelu::Fruit>();
      ASSERT_NE(fruit, nullptr);
      EXPECT_NEAR(copy->transform().localPosition().y, static_cast<float>(i) * 0.1f, 1e-5f);
      const float expected = static_cast<float>((i % 2) * c.oddShift + j * c.step);
      const glm::vec3 world = copy->transform().eulerAngles();
      EXPECT_LE(std::abs(AngleGap(world.y, expected)), set->randomPosition + 1e-3f);
      EXPECT_NEAR(AngleGap(world.x, 0.f), 0.f, 1e-3f);
      EXPECT_NEAR(AngleGap(world.z, 0.f), 0.f, 1e-3f);

      const eng::Transform& model = *fruit->fruitObject;
      EXPECT_NEAR(model.localPosition().x, c.radius, 1e-6f);
      EXPECT_EQ(model.localPosition().y, 0.f);
      EXPECT_EQ(model.localPosition().z, 0.f);
      EXPECT_LE(std::abs(AngleGap(model.localEulerAngles().z, 15.f)), 5.f + 1e-3f);
      const float s = model.localScale().x;
      EXPECT_GE(s, c.scale * 0.9f - 1e-5f);
      EXPECT_LE(s, c.scale * 1.1f + 1e-5f);
      EXPECT_EQ(model.localScale(), glm::vec3(s));
    }

  // Built once: later frames add nothing.
  Frame();
  EXPECT_EQ(holder->childCount(), set->numberRows * c.perRound);
}

INSTANTIATE_TEST_SUITE_P(
    Radii, FruitSetBuild,
    ::testing::Values(
        // pi / 0.2 = 15.7 -> 16, + 10; odd rings 180 / 26 = 6 degrees later, steps of 360 / 26 = 13.
        SetCase{"HalfUnit", 0.5f, true, 26, 0.2f, 1.f, 6, 13},
        // a = 1.25, objectSize 0.25, 2 pi / 0.25 = 25.1 -> 25, + 10; 10-degree steps leave a gap.
        SetCase{"OneUnit", 1.f, true, 35, 0.25f, 1.25f, 5, 10},
        SetCase{"OneUnitWithoutTemplate", 1.f, false, 35, 0.25f, 1.25f, 5, 10}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Decorations, FruitCountRoundsHalvesToEven) {
  // radius x 2 pi / objectSize lands on 24.5 and 25.5 exactly when objectSize is chosen so.
  const float twoPi = 2.f * 3.14159265358979f;
  for (const auto& [arcs, expected] : {std::pair{24.5f, 24}, std::pair{25.5f, 26}}) {
    eng::Object* o = eng::Object::create("Set");
    auto* set = o->addComponent<Kelu::FruitSet>();
    set->radius = 0.5f;
    set->objectSize = 0.5f * twoPi / arcs;
    set->startNumber = 0;
    Frame();
    EXPECT_EQ(set->numberObjectsPerRound, expected) << arcs;
  }
}

TEST_F(Decorations, AutoRotateTurnsBySpeedTimesTheSmoothedFrameTime) {
  eng::Object* o = eng::Object::create("Spinner");
  auto* spin = o->addComponent<Kelu::AutoRotate>();
  spin->speed = {0.f, 40.f, 0.f};
  Frame(1.f / 60.f);  // starts; the first update also runs in this frame
  float expected = 40.f * rt.time().smoothDeltaTime();
  EXPECT_NEAR(AngleGap(o->transform().eulerAngles().y, expected), 0.f, 1e-3f);
  // A long frame: the smoothed time lags behind it, and the turn follows the smoothed time.
  Frame(0.25f);
  ASSERT_LT(rt.time().smoothDeltaTime(), 0.2f);
  expected += 40.f * rt.time().smoothDeltaTime();
  EXPECT_NEAR(AngleGap(o->transform().eulerAngles().y, expected), 0.f, 1e-3f);
}

// A turning column costs no heap allocation once built.
TEST_F(Decorations, ATurningColumnAllocatesNothingPerFrame) {
  eng::Object* o = eng::Object::create("Column");
  auto* set = o->addComponent<Kelu::FruitSet>();
  set->template_ = rt.resources().prefab("Decor/Fruit");
  set->radius = 1.f;
  set->numberRows = 2;
  o->addComponent<Kelu::AutoRotate>()->speed = {0.f, 18.f, 0.f};
  Frame();
  ASSERT_EQ(o->childCount(), 70);
  allocation_counting::allocations = 0;
  allocation_counting::counting = true;
  for (int i = 0; i < 60; ++i) Frame();
  allocation_counting::counting = false;
  EXPECT_EQ(allocation_counting::allocations.load(), 0);
}

}  // namespace
