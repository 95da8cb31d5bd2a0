// The exit popup: "PLAY ON" and the back key close it and never quit; "QUIT" asks the device to
// quit the app.
#include "screens/exit/exit_scene_builder.h"
#include "screens/exit/ui_exit.h"
#include "support/popup_fixture.h"

namespace popuptest {
namespace {

class ExitTest : public PopupTest {
 public:
  ExitTest() : PopupTest("Exit", Kelu::BuildExitScene) {}
  Kelu::UIExit* OpenExit() {
    Open(SceneID::Exit);
    return dynamic_cast<Kelu::UIExit*>(manager->GetLoadedScene(SceneID::Exit));
  }
};

TEST_F(ExitTest, PlayOnAndTheBackKeyCloseWithoutQuitting) {
  for (bool backKey : {true, false}) {
    Kelu::UIExit* s = OpenExit();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(Shown(SceneID::Exit));
    if (backKey)
      BackKey();
    else
      Tap(*s, "BackButton");
    Settle();
    EXPECT_FALSE(Shown(SceneID::Exit)) << (backKey ? "back key" : "play on");
  }
  EXPECT_EQ(device->quits, 0);
}

TEST_F(ExitTest, QuitAsksTheDeviceToQuit) {
  Kelu::UIExit* s = OpenExit();
  ASSERT_NE(s, nullptr);
  Tap(*s, "ExitButton");
  EXPECT_EQ(device->quits, 1);
}

TEST_F(ExitTest, FliesInFromBelowAndSinksOnTheBackKey) { ExpectFliesInAndOut(SceneID::Exit); }

}  // namespace
}  // namespace popuptest
