#pragma once
// The platform's outside services: the primary analytics service, the social network's SDK, the
// remote configuration, the ad network, the device, the in-app purchasing, and the data directory with the game's
// preferences in it. A host or a test describes them once (ServicesDef) and hands the description
// to the engine when it is made (EngineOptions::services), as a physics world takes its
// definition; the game reaches them through the running engine, e.g.
// eng::Runtime::current().services().ads(). What a description leaves empty gets the desktop
// implementation, which behaves like the real service. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/services/ad_service.h"
#include "platform/services/analytics_service.h"
#include "platform/services/device.h"
#include "platform/services/purchasing_service.h"
#include "platform/services/remote_config_service.h"
#include "platform/services/social_service.h"

namespace eng {

namespace storage {
class FileWriter;
class KeyValueStore;
}  // namespace storage

struct ServicesDef {
  std::shared_ptr<AnalyticsService> analytics;
  std::shared_ptr<SocialService> social;
  std::shared_ptr<RemoteConfigService> remoteConfig;
  std::shared_ptr<AdNetwork> ads;
  std::shared_ptr<DeviceService> device;
  std::shared_ptr<PurchasingService> purchasing;
  // Where the save file, preferences and logs are kept (a test's own folder, `--data-dir DIR`, a
  // phone's app folder). Unset: storage::DataDirectory::resolve() finds the per-user folder.
  std::optional<std::filesystem::path> dataDirectory;
  // Writes the save file and the preferences off the frame. Unset: a background writer where
  // the build has threads (storage::FileWriter::Options{} decides).
  std::shared_ptr<storage::FileWriter> files;
};

class Services {
 public:
  explicit Services(ServicesDef def = {});
  ~Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  AnalyticsService& analytics() { return *def_.analytics; }
  SocialService& social() { return *def_.social; }
  RemoteConfigService& remoteConfig() { return *def_.remoteConfig; }
  AdNetwork& ads() { return *def_.ads; }
  DeviceService& device() { return *def_.device; }
  PurchasingService& purchasing() { return *def_.purchasing; }

  // The data directory, created on first use.
  const std::filesystem::path& dataDirectory();
  // The game's preferences: prefs.json in the data directory, loaded on first use.
  storage::KeyValueStore& preferences();
  // The writer of the game's files; flush() it before the process may end.
  storage::FileWriter& files() { return *def_.files; }

 private:
  ServicesDef def_;
  std::filesystem::path dataDirectory_;
  bool dataDirectoryMade_ = false;
  std::unique_ptr<storage::KeyValueStore> preferences_;
};

}  // namespace eng
