// Developer mode in the real headless game: absent from a normal start, built by --developer or
// the key chord, its panels closed by the back key before any screen hears it, and touches
// outside a panel still reaching the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "zandor_app.h"
#include "data/config.h"
#include "dev/current_theme.h"
#include "dev/developer_tools.h"
#include "dev/frame_overlay.h"
#include "dev/theme_editor.h"
#include "dev/theme_file.h"
#include "dev/theme_item.h"
#include "dev/fruit_theme.h"
#include "dev/theme_panel.h"
#include "dev/ui_tuning.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "gameplay/gradient_background.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "platform/scene/object.h"
#include "platform/scene/scene.h"
#include "platform/storage/files.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "screens/scene_manager.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Components of type T anywhere in the run, inactive ones and those that survive loads included.
template <class T>
int CountInRun(eng::Runtime& rt) {
  std::vector<T*> found;
  auto collect = [&](const eng::Scene* scene) {
    for (int i = 0; scene && i < scene->rootCount(); ++i) scene->root(i)->getComponentsInChildren<T>(found, true);
  };
  for (int i = 0; i < rt.scenes().count(); ++i) collect(rt.scenes().at(i));
  collect(rt.scenes().dontDestroyOnLoadScene());
  return static_cast<int>(found.size());
}

class DeveloperMode : public ::testing::Test {
 protected:
  // Runs the game for `frames`; `each` sees every frame after it ran.
  void Run(bool developer, long frames, const std::function<void(eng::Runtime&, long)>& each,
           const std::string& script = "") {
    eng::HeadlessOptions options;
    options.frames = frames;
    options.services.dataDirectory = folder.path();
    if (!script.empty()) {
      std::string error;
      options.script = eng::TouchScript::parse(script, &error);
      ASSERT_TRUE(options.script) << error;
    }
    Kelu::RunPlan plan;
    plan.developer = developer;
    Kelu::ZandorApp app(plan);
    eng::HeadlessHost host(options);
    host.setFrameObserver([&](eng::Engine& engine, long frame) { each(engine.runtime(), frame); });
    host.run(app);
  }

  TempFolder folder{"zandor-developer-mode"};
};

TEST_F(DeveloperMode, OnlyADeveloperStartHasTheTools) {
  for (bool developer : {false, true}) {
    std::map<std::string, int> counts;
    float jitter = 0.f;
    Run(developer, 150, [&](eng::Runtime& rt, long frame) {
      if (frame != 149) return;
      counts = {{"DeveloperTools", CountInRun<Kelu::DeveloperTools>(rt)},
                {"UITuning", CountInRun<Kelu::UITuning>(rt)},
                {"ThemeEditor", CountInRun<Kelu::ThemeEditor>(rt)},
                {"CurrentTheme", CountInRun<Kelu::CurrentTheme>(rt)},
                {"ThemePanel", CountInRun<Kelu::ThemePanel>(rt)},
                {"FrameOverlay", CountInRun<Kelu::FrameOverlay>(rt)}};
      jitter = Kelu::Config::Instance()->RandomSize;
    });
    for (const auto& [what, count] : counts) EXPECT_EQ(count, developer ? 1 : 0) << what << " developer " << developer;
    // Only the tuning panel's sliders clamp the jitter into their range.
    EXPECT_FLOAT_EQ(jitter, developer ? 0.1f : 0.01f);
    EXPECT_EQ(Kelu::CurrentTheme::Instance(), nullptr);
  }
}

TEST_F(DeveloperMode, TheChordShowsAndHidesTheTools) {
  std::vector<bool> shown;  // at frames 105, 125, 145
  Run(false, 150, [&](eng::Runtime& rt, long frame) {
    if (frame == 100 || frame == 120 || frame == 140) rt.input().developerKey();
    if (frame == 105 || frame == 125 || frame == 145) {
      Kelu::DeveloperTools* tools = Kelu::DeveloperTools::Instance();
      shown.push_back(tools && tools->gameObject().activeInHierarchy());
    }
  });
  EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
}

TEST_F(DeveloperMode, TheBackKeyClosesAnOpenPanelBeforeTheScreens) {
  bool panelOpen = false, closedByBack = false, popupAfterFirstBack = true, popupAfterSecondBack = false;
  Run(true, 260, [&](eng::Runtime& rt, long frame) {
    Kelu::DeveloperTools* tools = Kelu::DeveloperTools::Instance();
    Kelu::SceneManager* scenes = Kelu::SceneManager::Instance();
    if (!tools) return;
    if (frame == 150) tools->tuningTab->setIsOn(true);
    if (frame == 151) {
      panelOpen = tools->tuning->TunningPanel->activeInHierarchy();
      rt.input().backKey();
    }
    if (frame == 190) {
      closedByBack = !tools->tuning->TunningPanel->activeInHierarchy() && !tools->tuningTab->isOn();
      popupAfterFirstBack = !scenes->VisiblePopups().empty();
      rt.input().backKey();  // no panel open: the home screen hears it and asks to leave
    }
    if (frame == 259) popupAfterSecondBack = !scenes->VisiblePopups().empty();
  });
  EXPECT_TRUE(panelOpen);
  EXPECT_TRUE(closedByBack);
  EXPECT_FALSE(popupAfterFirstBack);
  EXPECT_TRUE(popupAfterSecondBack);
}

TEST_F(DeveloperMode, APanelTakesOnlyTheTouchesInsideIt) {
  // The TUNE tab at frame 100 opens the tuning panel (bottom of the 540 x 960 screen); a tap on
  // its title bar at 140 must not start the level, the tap above it at 180 does.
  bool panelOpen = false, playingAfterInside = true, playingAfterOutside = false;
  Run(
      true, 230,
      [&](eng::Runtime&, long frame) {
        Kelu::Gameplay* gameplay = Kelu::Gameplay::Instance();
        Kelu::DeveloperTools* tools = Kelu::DeveloperTools::Instance();
        if (frame == 130 && tools) panelOpen = tools->tuning->TunningPanel->activeInHierarchy();
        if (frame == 170 && gameplay) playingAfterInside = gameplay->Playing();
        if (frame == 229 && gameplay) playingAfterOutside = gameplay->Playing();
      },
      "100 tap 375 795\n140 tap 420 345\n180 tap 270 500\n");
  EXPECT_TRUE(panelOpen);
  EXPECT_FALSE(playingAfterInside);
  EXPECT_TRUE(playingAfterOutside);
}

TEST_F(DeveloperMode, ChoosingAThemeShowsItOnTheLiveLevelAndSavingWritesIt) {
  TempFolder assets{"zandor-developer-assets"};
  bool checked = false;
  Run(true, 200, [&](eng::Runtime&, long frame) {
    Kelu::DeveloperTools* tools = Kelu::DeveloperTools::Instance();
    Kelu::Gameplay* gameplay = Kelu::Gameplay::Instance();
    if (frame != 150 || !tools || !gameplay) return;
    tools->themesTab->setIsOn(true);
    Kelu::ThemePanel* panel = tools->themes;
    // The editor opens on the fruit being played.
    ASSERT_EQ(panel->Fruit(), gameplay->FruitAsset());
    Kelu::FruitTheme* list = panel->List();
    ASSERT_GE(list->gameObject().childCount(), 2);
    for (int row : {1, 0}) {
      panel->Select(list->gameObject().child(row)->getComponent<Kelu::ThemeItem>());
      const Kelu::Theme& theme = *gameplay->FruitAsset()->themes[static_cast<std::size_t>(row)];
      EXPECT_EQ(gameplay->Background()->Color0(), theme.backgroundColor.evaluate(0.f));
      EXPECT_EQ(gameplay->Background()->Color1(), theme.backgroundColor.evaluate(1.f));
      EXPECT_EQ(Kelu::AssetManager::Instance()->ObstacleMaterial()->color(), theme.obstacleColor);
      EXPECT_EQ(Kelu::AssetManager::Instance()->SlicerMaterial()->color(), theme.slicerColor);
      EXPECT_EQ(Kelu::CurrentTheme::Instance()->gameObject().name(),
                gameplay->FruitAsset()->name + "_" + std::to_string(row));
    }
    // Editing the chosen colour recolours the level at once.
    panel->SetTarget(Kelu::ThemePanel::Target::Obstacle);
    panel->channels[1]->setValue(0.25f);
    EXPECT_FLOAT_EQ(Kelu::AssetManager::Instance()->ObstacleMaterial()->color().g, 0.25f);
    EXPECT_FLOAT_EQ(gameplay->FruitAsset()->themes[0]->obstacleColor.g, 0.25f);

    // SAVE FILE writes the fruit's record in the assets folder: here a copy of it.
    const std::string& id = gameplay->FruitAsset()->name;
    const fs::path record = Kelu::FruitRecordFile(assets.path(), id);
    fs::create_directories(record.parent_path());
    fs::copy_file(Kelu::FruitRecordFile(panel->assetRoot, id), record);
    panel->assetRoot = assets.path();
    const Kelu::ThemeSaveResult saved = panel->Save();
    ASSERT_TRUE(saved.ok) << saved.message;
    Kelu::FruitAsset back;
    Kelu::ReadFruitAsset(nlohmann::json::parse(eng::storage::readText(record).value_or("")), back);
    ASSERT_EQ(back.themes.size(), gameplay->FruitAsset()->themes.size());
    EXPECT_NEAR(back.themes[0]->obstacleColor.g, 0.25f, 1e-3f);
    checked = true;
  });
  EXPECT_TRUE(checked);
}

}  // namespace
