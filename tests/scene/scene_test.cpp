/*
 * Checks loading and unloading of scenes, and the lookup of prefabs, JSON records and typed
 * assets. Scenes, prefabs and typed assets are registered under a name with a callback that builds
 * them. Asynchronous requests are carried out by a later frame, so the tests run one between
 * asking and checking. What cannot be found shows up as a null result or a failed flag, not as an
 * exception.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

using namespace eng;

namespace {

// Carries one number, enough to tell whether two copies share state.
struct Tag : Component {
  int value = 0;
};

TEST(Scenes, AdditiveLoadCompletesInALaterFrameAndNotifies) {
  Runtime rt;
  int built = 0;
  rt.scenes().registerScene("Home", [&](Scene&) {
    ++built;
    // Objects made inside the builder land in the scene being loaded, not in the untitled active
    // one, which is why Home has exactly one root below.
    Object::create("home-root")->addComponent<Tag>();
  });
  std::vector<std::string> notified;
  rt.scenes().onLoaded([&](Scene& s, LoadSceneMode mode) {
    // The suffix records the mode. The call below names none, and the expected "Home+" shows that
    // additive is the default.
    notified.push_back(s.name() + (mode == LoadSceneMode::Additive ? "+" : "!"));
  });
  Object::create("first");  // lives in the untitled active scene
  auto op = rt.scenes().loadAsync("Home");
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(built, 0);
  rt.frame(0.016f);
  ASSERT_TRUE(op->isDone);
  ASSERT_NE(op->scene, nullptr);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(notified, (std::vector<std::string>{"Home+"}));
  EXPECT_EQ(op->scene->rootCount(), 1);
  EXPECT_EQ(op->scene->root(0)->name(), "home-root");
  EXPECT_EQ(rt.scenes().count(), 2);

  // A Ref turns null when its object is destroyed, so it can be tested after the unload, when a
  // raw pointer could not be used.
  Ref<Object> root(op->scene->root(0));
  auto unload = rt.scenes().unloadAsync(op->scene);
  rt.frame(0.016f);
  EXPECT_TRUE(unload->isDone);
  EXPECT_TRUE(root == nullptr);
  EXPECT_EQ(rt.scenes().count(), 1);
}

TEST(Scenes, SingleLoadKeepsOnlyObjectsMarkedToSurvive) {
  Runtime rt;
  rt.scenes().registerScene("A", [](Scene&) { Object::create("a"); });
  rt.scenes().registerScene("B", [](Scene&) { Object::create("b"); });
  rt.scenes().loadNow("A");
  Object* keeper = Object::create("keeper");
  keeper->dontDestroyOnLoad();
  Ref<Object> plain(Object::create("plain"));
  rt.scenes().loadAsync("B", LoadSceneMode::Single);
  rt.frame(0.016f);
  EXPECT_TRUE(plain == nullptr);
  // The keeper's scene is not included in the count, so B stands alone although the keeper lives
  // on.
  EXPECT_EQ(rt.scenes().count(), 1);
  EXPECT_EQ(rt.scenes().at(0)->name(), "B");
  EXPECT_EQ(keeper->scene(), rt.scenes().dontDestroyOnLoadScene());
}

TEST(Scenes, UnknownSceneAssetEndsAsFailed) {
  Runtime rt;
  auto op = rt.scenes().loadAsync("Missing");
  rt.frame(0.016f);
  // A failed load still finishes, so code that waits for isDone does not wait for ever; it has to
  // look at failed as well.
  EXPECT_TRUE(op->isDone);
  EXPECT_TRUE(op->failed);
}

TEST(Resources, PrefabCopiedTwiceGivesTwoIndependentTrees) {
  Runtime rt;
  rt.resources().registerPrefab("Layer", [](Object& root) {
    root.addComponent<Tag>()->value = 7;
    Object::create("ring", &root)->transform().setLocalPosition({0, 1, 0});
  });
  Prefab layer = rt.resources().prefab("Layer");
  ASSERT_TRUE(layer);
  Object* a = layer.instantiate();
  Object* b = layer.instantiate();
  EXPECT_EQ(a->name(), "Layer");
  // Changes one copy at both levels, the root's component and the child's position. The other
  // still has 7 and (0, 1, 0), so neither level is shared.
  a->getComponent<Tag>()->value = 1;
  a->child(0)->transform().setLocalPosition({0, 5, 0});
  EXPECT_EQ(b->getComponent<Tag>()->value, 7);
  EXPECT_EQ(b->child(0)->transform().localPosition(), glm::vec3(0, 1, 0));
  EXPECT_NE(a->child(0), b->child(0));
  EXPECT_FALSE(rt.resources().prefab("Nope"));
}

TEST(Resources, JsonRecordsAreReadOnceAndMissingOnesAreNull) {
  Runtime rt;
  // The process id keeps test runs going on side by side out of each other's files.
  const auto dir = std::filesystem::temp_directory_path() / ("zandor-res-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before they are read.
    std::ofstream(dir / "PatternList.json") << R"({"patterns": [1, 2, 3]})";
    std::ofstream(dir / "Broken.json") << "{oops";
  }
  rt.resources().setAssetRoot(dir);
  const auto* record = rt.resources().json("PatternList");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((*record)["patterns"].size(), 3u);
  // The same address comes back, so the parsed record is kept and not read again. A file that does
  // not parse gives null just like an absent one.
  EXPECT_EQ(rt.resources().json("PatternList"), record);
  EXPECT_EQ(rt.resources().json("Broken"), nullptr);
  EXPECT_EQ(rt.resources().json("Absent"), nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace

namespace {
TEST(Resources, TypedAssetsLoadOnceAndCheckTheirType) {
  eng::Runtime rt;
  int loads = 0;
  rt.resources().registerAssetLoader<std::string>("Greeting", [&] {
    ++loads;
    return std::make_shared<std::string>("hello");
  });
  auto a = rt.resources().asset<std::string>("Greeting");
  auto b = rt.resources().asset<std::string>("Greeting");
  ASSERT_TRUE(a);
  // Both handles share one object, and the counter confirms that the loader ran for the first
  // request alone.
  EXPECT_EQ(a, b);
  EXPECT_EQ(loads, 1);
  // The name is known but holds a string, so asking for an int gives null instead of a wrongly
  // typed pointer.
  EXPECT_EQ(rt.resources().asset<int>("Greeting"), nullptr);
  EXPECT_EQ(rt.resources().asset<std::string>("Missing"), nullptr);
}
}  // namespace
