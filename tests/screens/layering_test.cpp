// Which screen is drawn over which: the popup shield over every full-screen scene and under the
// shown popup, the loading shield over everything.
#include "screens/loading_shield.h"
#include "screens/scene_shield.h"
#include "screens_fixture.h"

namespace screenstest {
namespace {

class LayeringTest : public ScreensTest {
 protected:
  static int order(const Kelu::SceneBase* s) { return s->gameObject().getComponent<eng::Canvas>()->sortOrder(); }
  static int order(const eng::Component& c) { return c.gameObject().getComponentInParent<eng::Canvas>()->sortOrder(); }
  // What a touch at this screen point lands on (1080 x 1920 screen).
  eng::Graphic* hit(glm::vec2 p) { return ui.raycast(p); }
  static eng::Graphic* imageOf(const Kelu::SceneBase* s) {
    return s->gameObject().getComponentInChildren<eng::UiImage>();
  }

  const glm::vec2 centre{540.f, 960.f};
  const glm::vec2 corner{40.f, 40.f};
};

TEST_F(LayeringTest, ThePopupShieldLiesOverTheScenesAndUnderTheShownPopup) {
  manager->HideSplash();
  manager->OpenScene(SceneID::Gameplay);
  manager->OpenScene(SceneID::Home);
  settle();
  run(2);  // the splash has gone
  ProbeScene* home = screen(SceneID::Home);
  EXPECT_EQ(hit(corner), imageOf(home));

  manager->OpenPopup(SceneID::Settings);
  settle();
  run(4);
  ProbePopup* settings = popup(SceneID::Settings);
  EXPECT_EQ(hit(centre), imageOf(settings));
  EXPECT_EQ(hit(corner), manager->popupShield->image.get());
  EXPECT_LT(order(home), order(*manager->popupShield));
  EXPECT_LT(order(*manager->popupShield), order(settings));

  manager->ClosePopups();
  settle();
  run(4);
  EXPECT_EQ(hit(corner), imageOf(home));
}

TEST_F(LayeringTest, LaterScenesDrawOverEarlierOnesAndAnOverlayAuthoredHigherStaysOnTop) {
  manager->HideSplash();
  manager->OpenScene(SceneID::Home);
  manager->OpenScene(SceneID::GlobalUI);  // authored with sort order 1
  manager->OpenScene(SceneID::SlicerShop);
  settle();
  ProbeScene* home = screen(SceneID::Home);
  ProbeScene* hud = screen(SceneID::GlobalUI);
  ProbeScene* shop = screen(SceneID::SlicerShop);
  run(2);
  EXPECT_LT(order(home), order(shop));
  EXPECT_LT(order(shop), order(hud));
  EXPECT_LT(order(hud), order(*manager->popupShield));
  EXPECT_EQ(hit(corner), imageOf(hud));

  // Closing the middle one and opening it again puts it above the home screen, under the HUD.
  manager->CloseScene(SceneID::Home);
  manager->OpenScene(SceneID::Home);
  settle();
  EXPECT_LT(order(shop), order(home));
  EXPECT_LT(order(home), order(hud));
}

TEST_F(LayeringTest, TheLoadingShieldAndTheSplashCoverEverything) {
  manager->OpenScene(SceneID::Home);
  manager->OpenPopup(SceneID::Settings);
  settle();
  frame();
  EXPECT_EQ(hit(centre), manager->loadingScreen.get());  // the splash is up until hidden
  EXPECT_GT(order(*manager->loadingScreen), order(popup(SceneID::Settings)));

  manager->HideSplash();
  manager->ShowLoading();
  run(4);
  EXPECT_EQ(hit(corner), manager->loadingShield->image.get());
  EXPECT_GT(order(*manager->loadingShield), order(*manager->loadingScreen));
}

}  // namespace
}  // namespace screenstest
