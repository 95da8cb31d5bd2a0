#include <gtest/gtest.h>

#include "core/singleton.h"
#include "support/log_capture.h"

namespace Kelu {
class Config : public Singleton<Config> {
 public:
  int awakeCount = 0;
  void awake() override { ++awakeCount; }
};
}  // namespace Kelu

namespace {
using Kelu::Config;

TEST(Singleton, CreatesOneNamedObjectThatSurvivesSceneLoads) {
  eng::Runtime rt;
  rt.scenes().registerScene("Level", [](eng::Scene&) {});
  Config* first = Config::Instance();
  Config* second = Config::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->awakeCount, 1);
  EXPECT_EQ(first->gameObject().name(), "Kelu.Config (Singleton)");
  rt.scenes().loadAsync("Level", eng::LoadSceneMode::Single);
  rt.frame(0.016f);
  EXPECT_EQ(Config::Instance(), first);
  EXPECT_EQ(first->gameObject().scene(), rt.scenes().dontDestroyOnLoadScene());
}

TEST(Singleton, FindsAComponentAlreadyInAScene) {
  eng::Runtime rt;
  eng::Object* holder = eng::Object::create("Services");
  Config* placed = holder->addComponent<Config>();
  EXPECT_EQ(Config::Instance(), placed);
  EXPECT_EQ(rt.scenes().dontDestroyOnLoadScene()->rootCount(), 0);
}

TEST(Singleton, ReturnsNullWithWarningOnEveryCallAfterDestroy) {
  eng::Runtime rt;
  LogCapture log;
  Config* c = Config::Instance();
  eng::destroy(&c->gameObject());
  rt.frame(0.016f);
  EXPECT_EQ(Config::Instance(), nullptr);
  EXPECT_EQ(Config::Instance(), nullptr);
  EXPECT_EQ(log.count("warning: [Singleton] Instance 'Kelu.Config' already destroyed. Returning null."), 2);
}

TEST(Singleton, ShuttingDownAfterQuitAndFreshInNextRun) {
  {
    eng::Runtime rt;
    LogCapture log;
    ASSERT_NE(Config::Instance(), nullptr);
    rt.quit();
    EXPECT_EQ(Config::Instance(), nullptr);
  }
  eng::Runtime next;
  EXPECT_NE(Config::Instance(), nullptr);
}

}  // namespace
