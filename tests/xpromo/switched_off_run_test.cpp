// The real game, headless, as it ships: the cross-promotion stays switched off even when the
// remote settings name a promotion configuration. A won level's screen keeps the tile hidden,
// nothing is requested from the promotion's server and no cache folder is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "net/local_http_server.h"
#include "platform/host/headless/headless_host.h"
#include "platform/scene/find.h"
#include "platform/services/desktop_remote_config.h"
#include "screens/complete/ui_complete.h"
#include "services/mini_xpromo_manager.h"
#include "support/temp_folder.h"
#include "zandor_app.h"

namespace {

namespace fs = std::filesystem;

// Plays the whole game without a window, against a server that offers remote settings, a promotion
// and its video. Unlike the other promotion tests it never sets forceEnabled, so the switch is as
// the game has it. An observer counts the frames with the level-complete screen and those with the
// tile visible on it. After the run, the counts, the server's requests and the data folder are
// checked together.
TEST(SwitchedOffRun, AWonLevelRequestsNoPromotionWritesNoCacheAndKeepsTheTileHidden) {
  LocalHttpServer server;
  const nlohmann::json promotion = {
      {"items", {{{"id", "orchard"}, {"file", "orchard.mp4"}, {"url", server.url("/orchard.mp4")}, {"priority", 1}}}}};
  server.route("/promotion", {200, promotion.dump()});
  server.route("/orchard.mp4", {200, "clip"});
  // No version is stored in the new folder, so version 7 would call for a download if the
  // promotion were on.
  const nlohmann::json remote = {{"mini_xpromo_config_url", server.url("/promotion")},
                                 {"mini_xpromo_config_version", 7}};
  server.route("/remote", {200, remote.dump()});

  TempFolder data("zandor-xpromo-run");
  eng::HeadlessOptions options;
  options.frames = 60 * 120;
  options.seed = 3;
  options.services.dataDirectory = data.path();
  options.services.remoteConfig =
      std::make_shared<eng::DesktopRemoteConfig>(eng::DesktopRemoteConfig::Behaviour{server.url("/remote"), 5.0});
  Kelu::ZandorApp app(Kelu::RunPlan{true, 3, 1});
  eng::HeadlessHost host(options);
  int completeFrames = 0, tileShownFrames = 0;
  host.setFrameObserver([&](eng::Engine&, long) {
    const Kelu::UIComplete* screen = eng::findObjectOfType<Kelu::UIComplete>();
    if (!screen) return;
    ++completeFrames;
    // The tile counts as shown only if its parents are active too, not just its own object.
    if (screen->miniXPromoView && screen->miniXPromoView->gameObject().activeInHierarchy()) ++tileShownFrames;
  });
  ASSERT_EQ(host.run(app), 0);

  ASSERT_EQ(app.result().won, 1);
  // Without this check, a tile count of 0 could simply mean that the screen was never there.
  EXPECT_GT(completeFrames, 0) << "the level-complete screen never opened";
  EXPECT_EQ(tileShownFrames, 0);
  // The settings naming the promotion did arrive, so the zeros below do not come from a missing
  // address.
  EXPECT_EQ(server.requests("/remote"), 1) << "the remote settings were served";
  EXPECT_EQ(server.requests("/promotion"), 0);
  EXPECT_EQ(server.requests("/orchard.mp4"), 0);
  EXPECT_FALSE(fs::exists(data / "MiniXPromo"));
  std::ifstream prefs(data / "prefs.json");
  std::ostringstream text;
  text << prefs.rdbuf();
  // If there is no prefs.json the text stays empty, which equally means that no version was
  // stored.
  EXPECT_EQ(text.str().find(Kelu::MiniXPromoManager::MINI_XPROMO_CONFIG_VERSION), std::string::npos);
}

}  // namespace
