// The manager's creation: its tree, the run-wide Initialized flag, and screens of assets that
// were already loaded when it woke.
#include <cstdlib>

#include "screens_fixture.h"

namespace screenstest {
namespace {

TEST(SceneManagerCreation, InitializedOnlyOnceCreatedAndAfreshInEveryRun) {
  {
    eng::Engine engine;
    EXPECT_FALSE(SceneManager::Initialized());
    SceneManager* manager = SceneManager::CreateDefault();
    EXPECT_TRUE(SceneManager::Initialized());
    EXPECT_EQ(SceneManager::Instance(), manager);
  }
  eng::Engine next;
  EXPECT_FALSE(SceneManager::Initialized());
}

TEST(SceneManagerCreation, MakesPoolScenesAndPopupsAfterTheEditorReferences) {
  eng::Engine engine;
  SceneManager* manager = SceneManager::CreateDefault();
  eng::Object& self = manager->gameObject();
  ASSERT_EQ(self.childCount(), 6);
  EXPECT_EQ(self.child(3), manager->PoolNode());
  EXPECT_EQ(self.child(4), manager->SceneNode());
  EXPECT_EQ(self.child(5), manager->PopupNode());
  EXPECT_EQ(manager->PoolNode()->name(), "pool");
  EXPECT_EQ(manager->SceneNode()->name(), "scenes");
  EXPECT_EQ(manager->PopupNode()->name(), "popups");
  ASSERT_TRUE(manager->loadingScreen && manager->popupShield && manager->loadingShield);
  EXPECT_TRUE(manager->loadingScreen->gameObject().parent()->activeSelf());  // the splash is up
  EXPECT_FALSE(manager->popupShield->gameObject().activeSelf());
  EXPECT_FALSE(manager->loadingShield->gameObject().activeSelf());
}

TEST(SceneManagerCreation, TakesInScreensOfAssetsAlreadyLoadedWithoutInitOrAnimation) {
  Journal journal;
  std::map<std::string, int> builds;
  eng::Engine engine;
  eng::Scenes& scenes = engine.runtime().scenes();
  registerAsset(scenes, journal, builds, "Home", {});
  registerAsset(scenes, journal, builds, "Rate", {.kind = Kind::Popup});
  scenes.registerScene("Decor", [](eng::Scene&) { eng::Object::create("Tree"); });
  scenes.loadNow("Home");
  scenes.loadAsync("Rate");
  scenes.loadAsync("Decor");
  engine.frame(0.125f);
  journal.clear();

  // The first scene comes in last here, as when several assets are open during development.
  scenes.registerScene("GameManager", [](eng::Scene&) { SceneManager::CreateDefault(); });
  scenes.loadAsync("GameManager");
  engine.frame(0.125f);
  SceneManager* manager = SceneManager::Instance();
  auto* home = dynamic_cast<ProbeScene*>(manager->GetLoadedScene(SceneID::Home));
  auto* rate = dynamic_cast<ProbePopup*>(manager->GetLoadedScene(SceneID::Rate));
  ASSERT_NE(home, nullptr);
  ASSERT_NE(rate, nullptr);
  EXPECT_EQ(home->id(), SceneID::Home);
  EXPECT_EQ(rate->id(), SceneID::Rate);
  EXPECT_EQ(home->gameObject().name(), "Home");
  EXPECT_EQ(home->gameObject().parent(), manager->SceneNode());
  EXPECT_EQ(rate->gameObject().parent(), manager->PopupNode());
  ASSERT_EQ(manager->VisibleScenes().size(), 1u);
  ASSERT_EQ(manager->VisiblePopups().size(), 1u);
  EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
  // Each absorbed asset moves the popup shield to the scenes container's index: next to it.
  const int shield = manager->popupShield->gameObject().siblingIndex();
  EXPECT_EQ(std::abs(shield - manager->SceneNode()->siblingIndex()), 1);

  engine.frame(0.125f);
  EXPECT_EQ(scenes.findByName("Home"), nullptr);  // emptied assets are unloaded
  EXPECT_EQ(scenes.findByName("Rate"), nullptr);
  EXPECT_NE(scenes.findByName("Decor"), nullptr);  // not a screen asset: left alone
  EXPECT_TRUE(home->gameObject().activeSelf());
  EXPECT_FALSE(journal.has("Home.onDestroy"));
}

}  // namespace
}  // namespace screenstest
