/*
 * Checks the macros that report a missing pointer: they hand back what they were given or looked
 * up, null included, and on null pass a name and the source position to a replaceable handler. The
 * fixture installs a handler that records into a shared list and removes it afterwards. The
 * default handler ends a debug build but only logs in a release build, so its tests stay outside
 * the fixture.
 */
#include "core/need.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/obstacle.h"
#include "platform/base/log.h"
#include "platform/physics/colliders.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace {
using namespace Kelu;

// A service that was never wired in.
struct Unwired {
  static Unwired* Instance() { return nullptr; }
};
struct Wired {
  static Wired* Instance() {
    static Wired one;
    return &one;
  }
};

struct Report {
  std::string what;
  std::string file;
  int line = 0;
};
std::vector<Report> reports;

class MissingWire : public ::testing::Test {
 protected:
  void SetUp() override {
    reports.clear();
    SetMissingWireHandler([](std::string_view what, const char* file, int line) {
      // The name arrives as a view, so it is copied into a string that can still be read once the
      // call is over.
      reports.push_back({std::string(what), file, line});
    });
  }
  void TearDown() override { SetMissingWireHandler(nullptr); }
};

TEST_F(MissingWire, NamesWhatIsMissingAndWhereItWasNeeded) {
  // The + 1 holds only while the macro call stands directly below; a line put between the two
  // makes the expected number wrong.
  const int needLine = __LINE__ + 1;
  EXPECT_EQ(KELU_NEED(Unwired), nullptr);
  int* coinText = nullptr;
  const int requireLine = __LINE__ + 1;
  EXPECT_EQ(KELU_REQUIRE(coinText, "UIGlobal.coinText"), nullptr);

  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].what, "Unwired");
  EXPECT_EQ(reports[0].line, needLine);
  EXPECT_NE(reports[0].file.find("need_test.cpp"), std::string::npos);
  EXPECT_EQ(reports[1].what, "UIGlobal.coinText");
  EXPECT_EQ(reports[1].line, requireLine);
}

TEST_F(MissingWire, WhatIsThereIsHandedBackUnreported) {
  EXPECT_EQ(KELU_NEED(Wired), Wired::Instance());
  int coins = 3;
  EXPECT_EQ(KELU_REQUIRE(&coins, "coins"), &coins);
  EXPECT_TRUE(reports.empty());
}

TEST_F(MissingWire, ACrashWithNoLevelControllerSaysSo) {
  // An obstacle outside a loaded gameplay scene has no one to tell of the crash.
  eng::Runtime rt(7);
  auto* obstacle = eng::Object::create("obstacle")->addComponent<Obstacle>();
  obstacle->ObstacleType = ObstacleType::OutRing;
  auto* slicer = eng::Object::create("slicer")->addComponent<eng::SphereCollider>();
  // The touch makes the obstacle look for Gameplay, which this runtime does not have. The report
  // has to name obstacle.cpp, where the need arose, and not this test.
  obstacle->onTriggerEnter(*slicer);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].what, "Gameplay");
  EXPECT_NE(reports[0].file.find("obstacle.cpp"), std::string::npos);
}

#ifndef NDEBUG
TEST(MissingWireDefaultDeathTest, DebugBuildStopsNamingTheMissingService) {
  // The threadsafe style runs the test binary again for the dying statement instead of going on in
  // a plain fork.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(KELU_NEED(Unwired), "missing Unwired, needed at .*need_test\\.cpp:[0-9]+");
}
#else
TEST(MissingWireDefault, ReleaseBuildLogsOneErrorAndGoesOn) {
  std::vector<std::string> errors;
  eng::log::setSink([&](eng::log::Level level, std::string_view line) {
    if (level == eng::log::Level::Error) errors.emplace_back(line);
  });
  EXPECT_EQ(KELU_NEED(Unwired), nullptr);
  // The sink refers to the local list, so it is taken out before that list goes away.
  eng::log::setSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("missing Unwired, needed at"), std::string::npos);
  EXPECT_NE(errors[0].find("need_test.cpp"), std::string::npos);
}
#endif

}  // namespace
