// The first scene as the game builds it: every service it holds exists once for the whole start,
// found where it sits rather than made again on first use, and the shop catalogue is read once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "zandor_app.h"
#include "core/event_manager.h"
#include "core/utils.h"
#include "data/config.h"
#include "data/preference.h"
#include "data/profile.h"
#include "data/statistics.h"
#include "gameplay/asset_manager.h"
#include "gameplay/game_manager.h"
#include "platform/base/type_name.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "platform/scene/scene.h"
#include "screens/scene_manager.h"
#include "services/ads.h"
#include "services/analytics.h"
#include "services/sound_manager.h"
#include "data/shop_manager.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Components of type T anywhere in the run, inactive ones and those that survive loads included.
template <class T>
int CountInRun(eng::Runtime& rt) {
  std::vector<T*> found;
  eng::Scenes& scenes = rt.scenes();
  auto collect = [&](const eng::Scene* scene) {
    for (int i = 0; scene && i < scene->rootCount(); ++i) scene->root(i)->getComponentsInChildren<T>(found, true);
  };
  for (int i = 0; i < scenes.count(); ++i) collect(scenes.at(i));
  collect(scenes.dontDestroyOnLoadScene());
  return static_cast<int>(found.size());
}

template <class... Services>
std::map<std::string, int> CountEach(eng::Runtime& rt) {
  return {{eng::typeName<Services>(), CountInRun<Services>(rt)}...};
}

class FirstScene : public testing::Test {
 protected:
  TempFolder dir_{"zandor-first-scene"};
};

TEST_F(FirstScene, MakesEachServiceOnceAndReadsTheCatalogueOnce) {
  LogCapture log;
  std::map<std::string, int> most;  // the most copies of each service seen in any frame
  bool home = false;
  eng::HeadlessOptions options;
  options.frames = 60 * 3;
  options.services.dataDirectory = dir_.path();
  eng::HeadlessHost host(options);
  host.setFrameObserver([&](eng::Engine& engine, long) {
    const auto now = CountEach<Kelu::Config, Kelu::EventManager, Kelu::Utils, Kelu::Preference, Kelu::Statistics,
                               Kelu::ShopManager, Kelu::Profile, Kelu::Analytics, Kelu::AssetManager,
                               Kelu::SoundManager, Kelu::Ads, Kelu::SceneManager, Kelu::GameManager>(engine.runtime());
    for (const auto& [service, count] : now) most[service] = std::max(most[service], count);
    Kelu::SceneManager* scenes = Kelu::SceneManager::Exists() ? Kelu::SceneManager::Instance() : nullptr;
    home = home || (scenes && scenes->GetLoadedScene(Kelu::SceneID::Home));
  });
  Kelu::ZandorApp app;
  ASSERT_EQ(host.run(app), 0);

  ASSERT_TRUE(home) << "the start reached the home screen";
  for (const auto& [service, count] : most) EXPECT_EQ(count, 1) << service;
  int catalogueReads = 0;
  for (const std::string& line : log.lines) catalogueReads += line.find("[ShopManager] catalogue") != std::string::npos;
  EXPECT_EQ(catalogueReads, 1);
}

}  // namespace
