#pragma once
// The cross-promotion: a list of other apps to promote, taken from the cache directory, a
// download or the embedded configuration; their videos downloaded into the cache; the item to
// promote chosen in priority order; its video prepared and played in the level-complete screen's
// tile. Switched off in this game (Config::MiniXPromoEnabled): nothing calls Init and
// PrepareVideo returns at once, so nothing is requested and nothing is written.
// Main thread only; the routines run in the frame and poll their requests there.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/singleton.h"
#include "platform/scene/entity.h"
#include "platform/scene/routine.h"
#include "services/mini_xpromo_item.h"
#include "services/mini_xpromo_list.h"
#include "services/mini_xpromo_web.h"

namespace eng {
class VideoPlayer;
}

namespace Kelu {

class MiniXPromoManager : public Singleton<MiniXPromoManager> {
 public:
  static constexpr const char* MINI_XPROMO_CONFIG_VERSION = "MiniXPromoConfigVersion";
  static constexpr const char* MINI_XPROMO_CONFIG_FILE = "Config.json";
  static constexpr const char* MINI_XPROMO_EMBEDED_CONFIG_FILE = "XPromo/Mini/Config";
  static constexpr const char* MINI_XPROMO_DIRECTORY = "/MiniXPromo/";
  static constexpr int MINI_XPROMO_EMBEDDED_CONFIG_VERSION = 1;
  static constexpr float PREPARE_TIMEOUT = 2.0f;
  static constexpr const char* VIDEO_PLAYER = "XPromo/Mini/VideoPlayer";

  enum class State : int32_t { None = 0, Finding = 1, Found = 2 };
  enum class VideoState : int32_t { None = 0, Preparing = 1, Prepared = 2 };

  eng::Ref<eng::VideoPlayer> videoPlayer;
  std::shared_ptr<MiniXPromoList> xpromoList;
  State state = State::None;
  int iActive = 0;
  std::shared_ptr<MiniXPromoItem> showableOne;
  VideoState videoState = VideoState::None;

  // Turns the feature on although the configuration keeps it off; only tests set it.
  bool forceEnabled = false;
  bool Enabled() const;

  std::string Directory() const;
  std::string ConfigFile() const { return Directory() + MINI_XPROMO_CONFIG_FILE; }
  bool VideoPrepared() const { return videoState == VideoState::Prepared; }
  const std::shared_ptr<MiniXPromoItem>& ShowingOne() const { return showingOne; }
  void SetShowingOne(std::shared_ptr<MiniXPromoItem> item) { showingOne = std::move(item); }
  // The item a finished search found; none while the feature is switched off.
  std::shared_ptr<MiniXPromoItem> ShowableOne() const;
  // Loaded from the resource VIDEO_PLAYER on first use (a bare player when none is registered).
  eng::VideoPlayer* VideoPlayer();
  const MiniXPromoWeb& Web() const { return web; }

  void Init(const std::string& url, int version);
  // Called at each level start: prepares the found item's video for the tile.
  void PrepareVideo();
  void PlayVideo();
  void StopVideo();
  void SaveLocal();

  void onApplicationPause(bool paused) override;

 private:
  eng::Routine DownloadConfig(std::string url, int version, int localVersion);
  void LoadLocal(int localVersion);
  void LoadEmbedded();
  bool Load(const std::string& json);
  void CleanUpLocal();
  void FindAppropriate();
  eng::Routine CheckNextItem();
  eng::Routine PreparePlayer();
  std::filesystem::path VideoSource(const MiniXPromoItem& item) const;

  std::shared_ptr<MiniXPromoItem> showingOne;
  MiniXPromoWeb web;
};

}  // namespace Kelu
