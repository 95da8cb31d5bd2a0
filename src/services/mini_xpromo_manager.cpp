/*
 * Loads the promotion list, searches it for an item whose video is on hand or can be fetched, and
 * readies that video for playing. Init picks the source of the configuration and ends in Load,
 * which filters, sorts and starts the search; the search sets showableOne and state. PrepareVideo
 * takes that result over as showingOne and drives videoState, which PlayVideo requires to be
 * Prepared. The routines share these fields across frames, so changing one of them can affect a
 * search or a preparation under way.
 */
#include "services/mini_xpromo_manager.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "core/utils.h"
#include "data/config.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/files.h"
#include "platform/storage/key_value_store.h"
#include "platform/video/video_player.h"

namespace Kelu {
namespace {

eng::storage::KeyValueStore& Store() { return eng::Runtime::current().services().preferences(); }

void DeleteQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// A configured file name may only name a video of the cache directory: a plain name, and never
// the cached configuration itself.
bool CacheFileName(const std::string& name) {
  return MiniXPromoItem::IsPlainFileName(name) && name != MiniXPromoManager::MINI_XPROMO_CONFIG_FILE;
}

}  // namespace

bool MiniXPromoManager::Enabled() const {
  if (forceEnabled) return true;
  // Without a Config the feature counts as switched off.
  const Config* config = Config::Exists() ? Config::Instance() : nullptr;
  return config && config->MiniXPromoEnabled();
}

std::string MiniXPromoManager::Directory() const {
  return eng::Runtime::current().services().dataDirectory().string() + MINI_XPROMO_DIRECTORY;
}

std::shared_ptr<MiniXPromoItem> MiniXPromoManager::ShowableOne() const {
  if (!Enabled() || state != State::Found) return nullptr;
  return showableOne;
}

eng::VideoPlayer* MiniXPromoManager::VideoPlayer() {
  if (videoPlayer) return videoPlayer.get();
  const eng::Prefab prefab = eng::Runtime::current().resources().prefab(VIDEO_PLAYER);
  eng::Object* holder = prefab ? prefab.instantiate(&gameObject()) : eng::Object::create("VideoPlayer", &gameObject());
  eng::VideoPlayer* player = holder->getComponent<eng::VideoPlayer>();
  if (!player) player = holder->addComponent<eng::VideoPlayer>();
  videoPlayer = player;
  return player;
}

void MiniXPromoManager::Init(const std::string& url, int version) {
  // Switched off, nothing may reach the network or the disk.
  if (!Enabled()) return;
  std::error_code ignored;
  std::filesystem::create_directories(Directory(), ignored);
  // With nothing stored the version is -1, so any version from 0 up is downloaded when there is a
  // url. With 3 stored, 3 is served locally and 4 is fetched.
  const int localVersion = Store().getInt(MINI_XPROMO_CONFIG_VERSION, -1);
  if (localVersion >= version || url.empty()) {
    LoadLocal(localVersion);
  } else {
    startRoutine(DownloadConfig(url, version, localVersion));
  }
}

// Takes url by value because the routine lives on after Init has returned.
eng::Routine MiniXPromoManager::DownloadConfig(std::string url, int version, int localVersion) {
  auto answer = std::make_shared<MiniXPromoWeb::Answer>();
  eng::Routine request = web.Get(std::move(url), MiniXPromoWeb::CONFIG_TIMEOUT, answer);
  co_await std::move(request);
  if (answer->NetworkError() || answer->HttpError()) {
    LoadLocal(localVersion);
    co_return;
  }
  const std::string text = std::move(answer->response.body);
  // An answer that is no configuration at all counts as a failed download: the cache stays.
  if (!Load(text)) {
    LoadLocal(localVersion);
    co_return;
  }
  CleanUpLocal();  // before the new text replaces the old file
  eng::storage::writeAtomic(ConfigFile(), text);
  Store().setInt(MINI_XPROMO_CONFIG_VERSION, version);
}

// A stored version of 1 or below goes straight to the embedded configuration. From 2 on the cached
// file is tried first, and the embedded one serves if that is unreadable or not a JSON object.
void MiniXPromoManager::LoadLocal(int localVersion) {
  if (localVersion > MINI_XPROMO_EMBEDDED_CONFIG_VERSION) {
    if (const std::optional<std::string> text = eng::storage::readText(ConfigFile()); text && Load(*text)) return;
  }
  LoadEmbedded();
}

void MiniXPromoManager::LoadEmbedded() {
  const std::optional<std::string> text =
      eng::Runtime::current().resources().readText(std::string(MINI_XPROMO_EMBEDED_CONFIG_FILE) + ".json");
  if (text && !text->empty()) Load(*text);
}

// Returns false only for text that is no JSON object, and then the current list stays; an empty
// list is accepted and replaces it.
bool MiniXPromoManager::Load(const std::string& json) {
  std::optional<MiniXPromoList> parsed = MiniXPromoList::Parse(json);
  if (!parsed) {
    eng::log::warning("[MiniXPromo] the configuration is not JSON: " + eng::log::excerpt(json));
    return false;
  }
  xpromoList = std::make_shared<MiniXPromoList>(std::move(*parsed));
  auto& items = xpromoList->items;
  if (items.empty()) return true;
  const std::string directory = Directory();
  // Walks from the back so that erasing does not shift the items still to be visited.
  for (std::size_t i = items.size(); i-- > 0;) {
    MiniXPromoItem& item = *items[i];
    if (!CacheFileName(item.file)) {
      eng::log::warning("[MiniXPromo] item '" + eng::log::excerpt(item.id, 60) + "' dropped: '" +
                        eng::log::excerpt(item.file, 120) + "' is not a plain file name");
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (!item.Active()) {
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      item.Init(directory);
    }
  }
  // Lower numbers come first and equal ones keep their configured order: 2, 1, 2 becomes 1, 2, 2
  // with the first 2 still ahead.
  std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->priority < b->priority; });
  FindAppropriate();
  return true;
}

// Deletes the downloaded videos that the previous configuration named and the new one does not.
// The old names come from the file on disk, so the new list must be loaded but not yet written.
void MiniXPromoManager::CleanUpLocal() {
  const std::optional<std::string> text = eng::storage::readText(ConfigFile());
  if (!text || text->empty()) return;
  const std::optional<MiniXPromoList> previous = MiniXPromoList::Parse(*text);
  if (!previous || previous->items.empty()) return;
  std::set<std::string> kept;
  if (xpromoList)
    for (const auto& item : xpromoList->items) kept.insert(item->file);
  const std::string directory = Directory();
  for (const auto& old : previous->items) {
    if (old->Embbeded() || !CacheFileName(old->file)) continue;
    // The kept paths were resolved by Init and the old names were not, so the directory goes in
    // front before they are compared.
    const std::string video = directory + old->file;
    if (kept.count(video)) continue;
    DeleteQuietly(video);
    DeleteQuietly(video + MiniXPromoItem::VERSION_SUFFIX);
  }
}

void MiniXPromoManager::FindAppropriate() {
  // One search runs at a time, as iActive is shared. A new one starts over from the first item,
  // and ShowableOne gives nothing until it ends.
  if (state == State::Finding || !xpromoList || xpromoList->items.empty()) return;
  state = State::Finding;
  iActive = 0;
  startRoutine(CheckNextItem());
}

eng::Routine MiniXPromoManager::CheckNextItem() {
  if (!xpromoList || iActive >= static_cast<int>(xpromoList->items.size())) {
    showableOne = nullptr;
    state = State::None;
    co_return;
  }
  // An own reference keeps the item alive through the download even if Load replaces the list
  // meanwhile.
  const std::shared_ptr<MiniXPromoItem> item = xpromoList->items[static_cast<std::size_t>(iActive)];
  if (item->Available()) {
    showableOne = item;
    state = State::Found;
    co_return;
  }
  if (!Utils::IsAppInstalled(item->packageName)) {
    std::function<void(bool)> done = [this, item](bool ok) {
      if (ok) {
        showableOne = item;
        state = State::Found;
      } else {
        // A failed download moves the search on to the next item in a new routine.
        ++iActive;
        startRoutine(CheckNextItem());
      }
    };
    eng::Routine download = item->Download(web, std::move(done));
    co_await std::move(download);
    co_return;
  }
  ++iActive;
  startRoutine(CheckNextItem());
}

// An embedded item's file is a resource name that needs resolving; a downloaded one already
// includes the cache directory.
std::filesystem::path MiniXPromoManager::VideoSource(const MiniXPromoItem& item) const {
  if (item.Embbeded()) return eng::Runtime::current().resources().resolve(item.file);
  return item.file;
}

void MiniXPromoManager::PrepareVideo() {
  if (!Enabled()) return;
  if (videoState == VideoState::Preparing && showingOne) return;  // under way
  std::shared_ptr<MiniXPromoItem> item = ShowableOne();
  if (!item || (videoState == VideoState::Prepared && showingOne == item)) return;
  eng::VideoPlayer* player = VideoPlayer();
  if (player->isPlaying()) player->stop();
  showingOne = std::move(item);
  videoState = VideoState::Preparing;
  startRoutine(PreparePlayer());
}

eng::Routine MiniXPromoManager::PreparePlayer() {
  eng::VideoPlayer* player = VideoPlayer();
  player->prepare(showingOne ? VideoSource(*showingOne) : std::filesystem::path());
  float t = 0.f;
  for (;;) {
    if (player->isPrepared()) {
      videoState = VideoState::Prepared;
      co_return;
    }
    if (t > PREPARE_TIMEOUT) {
      // Clearing showingOne lets PrepareVideo get past its check although videoState still says
      // Preparing; with state at None a new search has to find an item first.
      showingOne = nullptr;
      state = State::None;
      co_return;
    }
    co_await eng::WaitForSeconds{0.1f};
    // Only the waits are counted, so the limit of 2 seconds is reached after about twenty of them.
    t += 0.1f;
  }
}

void MiniXPromoManager::PlayVideo() {
  if (videoState != VideoState::Prepared) return;
  eng::VideoPlayer* player = VideoPlayer();
  if (!player->isPlaying()) player->play();
}

void MiniXPromoManager::StopVideo() {
  // A video only plays once prepared, so a playing one is stopped whatever the state says.
  if (videoPlayer && videoPlayer->isPlaying()) videoPlayer->stop();
}

void MiniXPromoManager::SaveLocal() {
  if (xpromoList) eng::storage::writeAtomic(ConfigFile(), xpromoList->ToJson());
}

void MiniXPromoManager::onApplicationPause(bool paused) {
  // Coming back to the app searches again, which also recovers from a preparation that timed out.
  if (!paused) FindAppropriate();
}

}  // namespace Kelu
