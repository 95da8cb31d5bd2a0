/*
 * Checks how the pool hands out, takes back and replaces copies of a prefab: parked copies come
 * back last in, first out, and a new one is made when none is left. The prefab is registered with
 * the fixture's own runtime.
 */
#include <gtest/gtest.h>

#include "core/object_pool.h"
#include "platform/scene/runtime.h"

namespace {

struct PoolTest : ::testing::Test {
  eng::Runtime rt;
  // The initializer uses rt, so this member must stay declared below it. The position 1, 2, 3 lets
  // a test see that a copy starts at the template's placement.
  eng::Prefab fruit = [this] {
    rt.resources().registerPrefab("Fruits/apple", [](eng::Object& root) {
      root.transform().setPosition({1, 2, 3});
      eng::Object::create("model", &root);
    });
    return rt.resources().prefab("Fruits/apple");
  }();
};

TEST_F(PoolTest, SpawnsLastInFirstOutThenMakesNewCopies) {
  Kelu::ObjectPool<eng::Object> pool(fruit, 100);
  eng::Object* a = pool.Spawn();
  eng::Object* b = pool.Spawn();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(a->parent(), nullptr);
  pool.Despawn(a);
  pool.Despawn(b);
  EXPECT_EQ(pool.Spawn(), b);
  EXPECT_EQ(pool.Spawn(), a);
  eng::Object* c = pool.Spawn();
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
}

TEST_F(PoolTest, DespawnLeavesPlacementAndIgnoresNullOrDestroyed) {
  Kelu::ObjectPool<eng::Object> pool(fruit, 4);
  eng::Object* layer = eng::Object::create("layer");
  eng::Object* a = pool.Spawn();
  a->setParent(layer, false);
  layer->setActive(false);
  pool.Despawn(a);
  EXPECT_EQ(a->parent(), layer);  // stays under its old parent until spawned again
  pool.Despawn(nullptr);
  // Only the copy given back above counts; the null added nothing.
  EXPECT_EQ(pool.InactiveCount(), 1u);

  eng::destroy(layer);  // takes the parked copy with it
  rt.frame(0.016f);
  // The parked copy was a child of the destroyed layer, so Spawn has to pass it over and make a
  // new one instead of handing out a dead object.
  eng::Object* fresh = pool.Spawn();
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->activeInHierarchy());
}

TEST_F(PoolTest, MissingTemplateSpawnsNull) {
  Kelu::ObjectPool<eng::Object> pool(rt.resources().prefab("Fruits/none"), 1);
  EXPECT_EQ(pool.Spawn(), nullptr);
}

}  // namespace
