// Popups that fly in and out, driven by the smoothed frame time.
#include "screens_fixture.h"

namespace screenstest {
namespace {

class FlyingPopupTest : public ScreensTest {
 protected:
  FlyingPopupTest() { option("Settings", {.kind = Kind::Popup, .flying = true}); }
  float y() { return popup(SceneID::Settings)->gameObject().transform().localPosition().y; }
  Kelu::PopupFlyingAnimation* flight() {
    return popup(SceneID::Settings)->gameObject().getComponent<Kelu::PopupFlyingAnimation>();
  }
};

TEST_F(FlyingPopupTest, FliesInEasedOutAndTheNextRequestStartsOnlyAfterTheLastTick) {
  manager->OpenPopup(SceneID::Settings);
  manager->ClosePopup();
  frame();  // the request starts: the asset is asked for
  struct Tick {
    float y;
    bool inProgress;
  };
  // s = (1 - time / duration)^2 of the way from `to` back to `from`: a quarter of the time is at
  // -2000 * 0.5625, half at -2000 * 0.25. The flight ends on the tick past the duration.
  const Tick ticks[] = {{-1125.f, true}, {-500.f, true}, {-125.f, true}, {0.f, true}, {0.f, false}};
  for (std::size_t i = 0; i < std::size(ticks); ++i) {
    frame();
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(y(), ticks[i].y);
    EXPECT_EQ(manager->CurrentAction() != nullptr, ticks[i].inProgress);
    EXPECT_EQ(manager->QueuedCount(), 1u);  // the close waits for the flight
  }
  EXPECT_EQ(y(), 0.f);
  EXPECT_FALSE(flight()->enabled());
  EXPECT_FLOAT_EQ(flight()->time, 0.5f);
}

TEST_F(FlyingPopupTest, FliesOutSlowlyFirstAndEndsExactlyAtFromOnce) {
  manager->OpenPopup(SceneID::Settings);
  settle();
  ProbePopup* settings = popup(SceneID::Settings);
  journal.clear();
  manager->ClosePopup();
  const float expected[] = {-125.f, -500.f, -1125.f, -2000.f};
  for (float e : expected) {
    frame();
    EXPECT_FLOAT_EQ(y(), e);
    EXPECT_TRUE(active(settings));
    EXPECT_NE(manager->CurrentAction(), nullptr);
  }
  frame();
  EXPECT_EQ(y(), -2000.f);
  EXPECT_EQ(manager->CurrentAction(), nullptr);
  EXPECT_TRUE(parked(settings));
  EXPECT_FALSE(flight()->enabled());
  EXPECT_EQ(journal.count("Settings.AnimateOut"), 1);
  // Reopened, it flies in again from the start.
  manager->OpenPopup(SceneID::Settings);
  frame();
  EXPECT_FLOAT_EQ(y(), -1125.f);
}

TEST_F(FlyingPopupTest, ANewFlightTakesOverFromItsOwnStart) {
  manager->OpenPopup(SceneID::Settings);
  run(2);  // one tick in
  Kelu::PopupFlyingAnimation* fly = flight();
  fly->AnimateOut();
  EXPECT_EQ(y(), 0.f);
  EXPECT_FLOAT_EQ(fly->time, 0.5f);
  EXPECT_EQ(fly->direction, -1.f);
  EXPECT_EQ(fly->targetTime, 0.f);
  EXPECT_TRUE(fly->enabled());
}

TEST_F(ScreensTest, AFlightWithoutTargetOrDurationCompletesAtOnce) {
  struct Case {
    const char* what;
    bool target;
    float duration;
  };
  const Case cases[] = {{"no target", false, 0.5f}, {"zero duration", true, 0.f}, {"negative duration", true, -1.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool withTarget = c.target;
    const float duration = c.duration;
    scenes().registerScene("Settings", [withTarget, duration](eng::Scene&) {
      eng::Object* root = eng::Object::create("Panel");
      auto* popup = root->addComponent<Kelu::Popup>();
      auto* fly = root->addComponent<Kelu::PopupFlyingAnimation>();
      fly->popup = popup;
      if (withTarget) fly->target = root;
      fly->duration = duration;
      fly->from = {0.f, -2000.f};
      popup->animation = fly;
      popup->aliveAfterClose = false;
    });
    manager->OpenPopup(SceneID::Settings);
    manager->ClosePopup();
    run(2);  // one frame for the asset, one for the close
    EXPECT_EQ(manager->CurrentAction(), nullptr);
    EXPECT_EQ(manager->QueuedCount(), 0u);
    EXPECT_TRUE(manager->VisiblePopups().empty());
    frame();
  }
}

}  // namespace
}  // namespace screenstest
