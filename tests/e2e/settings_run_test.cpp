// The settings popup in the real headless game: switching sound off there is kept, and the next
// start plays no sound effect at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "zandor_app.h"
#include "data/preference.h"
#include "platform/audio/audio_source.h"
#include "platform/host/common/engine.h"
#include "platform/host/headless/headless_host.h"
#include "services/sound_manager.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct SettingsRun : ::testing::Test {
  TempFolder folder{"zandor-e2e-settings"};
  const fs::path dir = folder.path() / "data";
  SettingsRun() { fs::create_directories(dir); }

  // Whether any sound-effect player of the game was playing at the end of any frame; `sfxOn`
  // collects what the preference said.
  bool Heard(const std::string& script, bool autoplay, long frames, std::vector<bool>* sfxOn = nullptr) {
    eng::HeadlessOptions options;
    options.frames = frames;
    options.services.dataDirectory = dir;
    if (!script.empty()) {
      std::string error;
      options.script = eng::TouchScript::parse(script, &error);
      EXPECT_TRUE(options.script) << error;
    }
    Kelu::RunPlan plan;
    plan.autoplay = autoplay;
    plan.levels = autoplay ? 1 : 0;
    Kelu::ZandorApp app(plan);
    eng::HeadlessHost host(options);
    bool heard = false;
    host.setFrameObserver([&](eng::Engine&, long) {
      Kelu::SoundManager* sound = Kelu::SoundManager::Exists() ? Kelu::SoundManager::Instance() : nullptr;
      if (!sound) return;
      if (sound->SfxPlayer() && sound->SfxPlayer()->isPlaying()) heard = true;
      for (const auto& p : sound->PitchedSfxPlayers())
        if (p && p->isPlaying()) heard = true;
      if (sfxOn && Kelu::Preference::Exists()) sfxOn->push_back(Kelu::Preference::Instance()->SfxOn());
    });
    host.run(app);
    return heard;
  }

  std::string Read(const char* name) const {
    std::ifstream in(dir / name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  int CountEvents(const std::string& name) const {
    int n = 0;
    std::istringstream lines(Read("analytics.jsonl"));
    for (std::string line; std::getline(lines, line);) {
      auto j = nlohmann::json::parse(line, nullptr, false);
      if (j.is_object() && j.value("service", "") == "primary" && j.value("name", "") == name) ++n;
    }
    return n;
  }
};

// The home screen's gear, then the popup's sound switch (540 x 960 screen, origin bottom left).
constexpr const char* kSoundOff = "200 tap 485 548\n300 tap 375 585\n";

TEST_F(SettingsRun, APlayedLevelIsHeard) { EXPECT_TRUE(Heard("", true, 6000)); }

TEST_F(SettingsRun, SoundSwitchedOffInThePopupKeepsTheNextStartSilent) {
  Heard(kSoundOff, false, 360);
  EXPECT_EQ(nlohmann::json::parse(Read("prefs.json")).value("OPTION_SFX", -1), 0);
  EXPECT_EQ(CountEvents("settings_sound_off"), 2);

  std::vector<bool> sfxOn;
  EXPECT_FALSE(Heard("", true, 6000, &sfxOn));
  ASSERT_FALSE(sfxOn.empty());
  EXPECT_TRUE(std::none_of(sfxOn.begin(), sfxOn.end(), [](bool on) { return on; }));
}

}  // namespace
