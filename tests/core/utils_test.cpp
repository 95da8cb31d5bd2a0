/*
 * Exercises small helpers for random picks, emptiness, angles, scene names, touches, vibration,
 * links and curve keys. The random helpers draw from the current runtime, so their tests keep one
 * alive, and its seed makes the draws repeatable. Touches are fed to the input first and become
 * visible to the helpers after a frame. The device test puts its device into the services before
 * the world boots or restarts, as that is when a new one is taken up.
 */
#include <gtest/gtest.h>

#include <list>
#include <ranges>
#include <set>

#include "core/extention_helpers.h"
#include "core/kelu_utils.h"
#include "core/utils.h"
#include "data/preference.h"
#include "platform/services/desktop_device.h"
#include "support/test_world.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
using namespace Kelu;

TEST(KeluUtils, RandomElementsClampAndCoverTheList) {
  eng::Runtime rt(7);
  const std::vector<int> three{1, 2, 3};
  // Five is more than the list holds, so the count is cut to three. The multiset ignores the order
  // but would show an element that is lost or repeated.
  auto all = KeluUtils::GetRandomElements(three, 5);
  EXPECT_EQ(std::multiset<int>(all.begin(), all.end()), (std::multiset<int>{1, 2, 3}));
  EXPECT_TRUE(KeluUtils::GetRandomElements(three, -1).empty());

  std::set<std::vector<int>> orders;
  // Three elements have 3! = 6 orders. With even odds, the chance that 200 draws miss one of them
  // is below 6 * (5/6)^200, about 1e-15.
  for (int i = 0; i < 200; ++i) orders.insert(KeluUtils::GetRandomElements(three, 3));
  EXPECT_EQ(orders.size(), 6u);  // every order shows up

  const std::vector<const char*> none;
  // With nothing to pick from, a list of pointers gives null, so a caller has to check the result.
  EXPECT_EQ(KeluUtils::GetRandomElement(none), nullptr);
  const std::list<int> one{9};
  EXPECT_EQ(KeluUtils::GetRandomElement(one), 9);
}

TEST(KeluUtils, OneRandomElementIsTheFirstOfARandomOrderFromTheSameDraws) {
  // A run replays from its seed only if the single pick takes the same draws as the full order.
  for (std::size_t size : {1u, 2u, 5u, 17u}) {
    std::vector<int> list(size);
    for (std::size_t i = 0; i < size; ++i) list[i] = static_cast<int>(i);
    for (uint64_t seed : {1u, 2u, 3u, 99u}) {
      int picked = -1, first = -1;
      uint64_t after = 0, afterOrder = 0;
      {
        // Both blocks build their own runtime from the same seed and end it before the other
        // starts, so the two calls begin from the same generator state.
        eng::Runtime rt(seed);
        picked = KeluUtils::GetRandomElement(list);
        // One more draw, taken right after the pick. It equals the one in the block below only if
        // both calls moved the generator equally far.
        after = rt.random().guid().lo;
      }
      {
        eng::Runtime rt(seed);
        first = KeluUtils::GetRandomElements(list, 1).front();
        afterOrder = rt.random().guid().lo;
      }
      EXPECT_EQ(picked, first) << size << " elements, seed " << seed;
      EXPECT_EQ(after, afterOrder) << size << " elements, seed " << seed;
    }
  }
}

TEST(KeluUtils, IsNullOrEmpty) {
  const std::vector<int>* missing = nullptr;
  EXPECT_TRUE(KeluUtils::IsNullOrEmpty(missing));
  EXPECT_TRUE(KeluUtils::IsNullOrEmpty(std::vector<int>{}));
  EXPECT_FALSE(KeluUtils::IsNullOrEmpty(std::vector<int>{1}));
  const std::vector<int> values{1, 3, 5};
  // A filter view knows no size, so the helper has to look for a first element: none of 1, 3, 5 is
  // even, while 3 and 5 are above 2.
  auto lazyEmpty = values | std::views::filter([](int v) { return v % 2 == 0; });
  auto lazyFull = values | std::views::filter([](int v) { return v > 2; });
  EXPECT_TRUE(KeluUtils::IsNullOrEmpty(lazyEmpty));
  EXPECT_FALSE(KeluUtils::IsNullOrEmpty(lazyFull));
}

TEST(KeluUtils, PercentageEndsAndAngles) {
  eng::Runtime rt(3);
  // Repeated because a bound that is off by one would show only on a rare draw: 0 has to fail and
  // 100 to succeed all 500 times.
  for (int i = 0; i < 500; ++i) {
    EXPECT_FALSE(KeluUtils::RandomPercentage(0));
    EXPECT_TRUE(KeluUtils::RandomPercentage(100));
  }
  EXPECT_FLOAT_EQ(KeluUtils::ToRadians(180.f), 3.1415926f);
  // The double version works with the float constant too: the expected value is the float widened
  // to double, which differs from pi / 180 in full double precision.
  EXPECT_DOUBLE_EQ(KeluUtils::ToRadians(1.0), static_cast<double>(0.017453292f));

  struct Case {
    float in, out;
  };
  // -30 + 360 = 330 and 725 - 720 = 5. Exactly 360 stays 360 and is not folded to 0, while -720
  // does come out as 0.
  for (Case c : {Case{-30, 330}, Case{725, 5}, Case{360, 360}, Case{0, 0}, Case{-720, 0}})
    EXPECT_FLOAT_EQ(MathUtils::Clamp360(c.in), c.out) << c.in;
}

TEST(ExtentionHelpers, SceneNames) {
  EXPECT_EQ(ExtentionHelpers::GetName(SceneID::Home), "Home");
  // GameManager is an id without a scene name and gives the same text as END. The way back answers
  // END for a name it does not know, and upper and lower case count.
  EXPECT_EQ(ExtentionHelpers::GetName(SceneID::GameManager), "InvalidScene");
  EXPECT_EQ(ExtentionHelpers::GetName(SceneID::END), "InvalidScene");
  EXPECT_EQ(SceneNames::GetSceneID("Home"), SceneID::Home);
  EXPECT_EQ(SceneNames::GetSceneID("home"), SceneID::END);
}

struct TouchTest : ::testing::Test {
  eng::Runtime rt;
  void frame() { rt.frame(1.f / 60.f); }
};

TEST_F(TouchTest, TapIsSeenOnlyInItsFirstFrameAndNotOverControls) {
  bool overButton = false;
  // The hit test reads overButton by reference, so setting the flag further down turns the same
  // spot into a control.
  rt.input().setUiHitTest([&](int, glm::vec2) { return overButton; });
  rt.input().touchDown(0, {10, 10});
  frame();
  EXPECT_TRUE(Utils::NonUITapped());
  EXPECT_TRUE(Utils::NonUIHold());
  // No new touch came in: a finger that stays down is still a hold but no longer a tap.
  frame();
  EXPECT_FALSE(Utils::NonUITapped());
  EXPECT_TRUE(Utils::NonUIHold());
  rt.input().touchUp(0, {10, 10});
  frame();
  EXPECT_TRUE(Utils::TouchReleased());
  EXPECT_FALSE(Utils::NonUIHold());
  frame();
  EXPECT_FALSE(Utils::TouchReleased());

  overButton = true;
  rt.input().touchDown(0, {10, 10});
  frame();
  EXPECT_FALSE(Utils::NonUITapped());
  EXPECT_FALSE(Utils::NonUIHold());
}

TEST_F(TouchTest, PressAndReleaseInOneFrameStillShowTheTap) {
  // Both reach the input before a single frame. The tap shows in the first frame and the release
  // in the one after, so a very quick touch is not lost.
  rt.input().touchDown(0, {5, 5});
  rt.input().touchUp(0, {5, 5});
  frame();
  EXPECT_TRUE(Utils::NonUITapped());
  frame();
  EXPECT_TRUE(Utils::TouchReleased());
}

// Says yes to every installed query and counts them, so a "no" with the count still at zero must
// have come from Utils itself.
struct NoPluginDevice : eng::DesktopDevice {
  std::shared_ptr<eng::UtilityPlugin> createUtilityPlugin() override { return nullptr; }
  int installedQueries = 0;
  bool isAppInstalled(const std::string&) override {
    ++installedQueries;
    return true;
  }
};

TEST(UtilsDevice, VibrationFollowsPreferenceAndMissingPluginIsHarmless) {
  TestWorld world("zandor-utils");
  auto desktop = std::make_shared<eng::DesktopDevice>();
  world.services().device = desktop;
  {
    world.boot();
    Preference::Instance()->SetVibrationOn(true);
    Utils::Instance()->Vibrate(50, 128);
    Preference::Instance()->SetVibrationOn(false);
    Utils::Instance()->Vibrate(60, 128);
    // Only the 50 ms call got through; the 60 ms one came after the preference was switched off.
    ASSERT_EQ(desktop->vibrations().size(), 1u);
    EXPECT_EQ(desktop->vibrations()[0].milliseconds, 50);
    EXPECT_EQ(desktop->vibrations()[0].amplitude, 128);
    EXPECT_FALSE(Utils::IsAppInstalled("com.kelu.other"));
  }
  auto bare = std::make_shared<NoPluginDevice>();
  world.services().device = bare;
  {
    // The restart is what brings the device without a plugin into use; until then the world runs
    // with the one it booted with.
    world.restart();
    Utils::Instance()->Vibrate(50, 128);  // no plugin: nothing happens, nothing fails
    EXPECT_TRUE(bare->vibrations().empty());
    // An empty id is answered before the device is asked, which the count of 0 on the next line
    // proves.
    EXPECT_FALSE(Utils::IsAppInstalled(""));
    EXPECT_EQ(bare->installedQueries, 0);
    EXPECT_TRUE(Utils::IsAppInstalled("com.kelu.other"));
  }
}

TEST(UtilsDevice, OpeningLinksLeavesNoChildProcessBehind) {
  // An opener of our own that ends at once, as xdg-open does once the browser has the link.
  const auto bin = std::filesystem::temp_directory_path() / ("zandor-opener-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps two test runs at the same time apart. The folder
  // goes to the front of PATH, so this opener is found before an installed one.
  std::filesystem::create_directories(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  // getenv may give null, from which no string can be built. The copy also keeps the old value for
  // restoring PATH at the end, after setenv has changed it.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

  eng::DesktopDevice device;
  device.setOpenLinks(true);
  for (int tap = 0; tap < 3; ++tap) device.openUrl("https://example.org/page?id=1&b=$(x)");
  // With -1 waitpid looks at any child, and WNOHANG keeps it from blocking. A result of 0 would
  // mean a child still running, a positive one a child that ended but was not collected; -1 with
  // ECHILD means there is none.
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD) << "a child process of the game is left";

  ::setenv("PATH", path.c_str(), 1);
  std::filesystem::remove_all(bin);
}

}  // namespace

namespace {
TEST(KeluUtils, AddOrEditKeyFrameReplacesAKeyAtTheSameTime) {
  eng::Curve curve;
  curve.addKey(eng::Keyframe{0.f, 1.f, 0.f, 0.f});
  curve.addKey(eng::Keyframe{0.5f, 2.f, 0.f, 0.f});
  // True tells that the key at 0.5 was replaced, tangents included, so the length stays 2. False
  // further down tells that 0.75 was free and the key was added, which makes 3.
  EXPECT_TRUE(Kelu::KeluUtils::AddOrEditKeyFrame(curve, eng::Keyframe{0.5f, 7.f, 1.f, -1.f}));
  ASSERT_EQ(curve.length(), 2);
  EXPECT_FLOAT_EQ(curve[1].value, 7.f);
  EXPECT_FLOAT_EQ(curve[1].inTangent, 1.f);
  EXPECT_FLOAT_EQ(curve[1].outTangent, -1.f);
  EXPECT_FALSE(Kelu::KeluUtils::AddOrEditKeyFrame(curve, eng::Keyframe{0.75f, 3.f, 0.f, 0.f}));
  EXPECT_EQ(curve.length(), 3);
}
}  // namespace
