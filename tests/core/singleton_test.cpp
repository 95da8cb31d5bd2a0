/*
 * Checks how the singleton base finds or makes its one instance. It takes a component already
 * placed in a scene, else makes a named object that outlives scene loads, and it gives null once
 * that instance is destroyed or the runtime has quit. A new runtime starts afresh, so one test
 * does not spoil the next.
 */
#include <gtest/gtest.h>

#include "core/singleton.h"
#include "support/log_capture.h"

namespace Kelu {
class Catalogue : public Singleton<Catalogue> {
 public:
  int awakeCount = 0;
  void awake() override { ++awakeCount; }
};
}  // namespace Kelu

namespace {
using Kelu::Catalogue;

TEST(Singleton, CreatesOneNamedObjectThatSurvivesSceneLoads) {
  eng::Runtime rt;
  rt.scenes().registerScene("Level", [](eng::Scene&) {});
  Catalogue* first = Catalogue::Instance();
  Catalogue* second = Catalogue::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->awakeCount, 1);
  EXPECT_EQ(first->gameObject().name(), "Kelu.Catalogue (Singleton)");
  // A Single load replaces the open scene, and the frame lets it happen; the instance stays
  // because its object belongs to the scene that is not destroyed on load.
  rt.scenes().loadAsync("Level", eng::LoadSceneMode::Single);
  rt.frame(0.016f);
  EXPECT_EQ(Catalogue::Instance(), first);
  EXPECT_EQ(first->gameObject().scene(), rt.scenes().dontDestroyOnLoadScene());
}

TEST(Singleton, FindsAComponentAlreadyInAScene) {
  eng::Runtime rt;
  eng::Object* holder = eng::Object::create("Services");
  Catalogue* placed = holder->addComponent<Catalogue>();
  EXPECT_EQ(Catalogue::Instance(), placed);
  // No root object here means that no second instance was made beside the placed one.
  EXPECT_EQ(rt.scenes().dontDestroyOnLoadScene()->rootCount(), 0);
}

TEST(Singleton, ReturnsNullWithWarningOnEveryCallAfterDestroy) {
  eng::Runtime rt;
  LogCapture log;
  Catalogue* c = Catalogue::Instance();
  eng::destroy(&c->gameObject());
  rt.frame(0.016f);
  EXPECT_EQ(Catalogue::Instance(), nullptr);
  EXPECT_EQ(Catalogue::Instance(), nullptr);
  // Two calls, two warnings: the message is not limited to the first time.
  EXPECT_EQ(log.count("warning: [Singleton] Instance 'Kelu.Catalogue' already destroyed. Returning null."), 2);
}

TEST(Singleton, ShuttingDownAfterQuitAndFreshInNextRun) {
  {
    // The inner scope ends the first runtime before the next one is built, so the last check looks
    // at a new run and not at the one that quit.
    eng::Runtime rt;
    LogCapture log;
    ASSERT_NE(Catalogue::Instance(), nullptr);
    rt.quit();
    EXPECT_EQ(Catalogue::Instance(), nullptr);
  }
  eng::Runtime next;
  EXPECT_NE(Catalogue::Instance(), nullptr);
}

}  // namespace

namespace Kelu {
// Asks for the other service from inside awake(), so the test can see which instance a lookup
// finds at that moment.
class Reader : public Singleton<Reader> {
 public:
  Catalogue* seen = nullptr;
  void awake() override { seen = Catalogue::Instance(); }
};
}  // namespace Kelu

namespace {
TEST(Singleton, FindsAServiceInTheSceneStillBeingBuilt) {
  eng::Runtime rt;
  Kelu::Catalogue* placed = nullptr;
  Kelu::Reader* reader = nullptr;
  rt.scenes().registerScene("First", [&](eng::Scene&) {
    eng::Object* services = eng::Object::create("Services");
    // Placed before the reader, so that there is a catalogue to find when the reader's awake()
    // looks for one.
    placed = services->addComponent<Kelu::Catalogue>();
    reader = services->addComponent<Kelu::Reader>();
  });
  rt.scenes().loadNow("First");
  EXPECT_EQ(reader->seen, placed);
  EXPECT_EQ(rt.scenes().dontDestroyOnLoadScene()->rootCount(), 0);
}
}  // namespace
