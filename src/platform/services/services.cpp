/*
 * Holds the service objects and fills each gap in the description with a desktop implementation,
 * so the accessors can dereference without a check. The data directory's path is fixed at
 * construction, but the folder is created on first use; preferences() goes through dataDirectory()
 * and so triggers that itself when needed. The name functions at the end turn status values into
 * text.
 */
#include "platform/services/services.h"

#include <system_error>

#include "platform/base/log.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_analytics.h"
#include "platform/services/desktop_device.h"
#include "platform/services/desktop_purchasing.h"
#include "platform/services/desktop_remote_config.h"
#include "platform/services/desktop_social.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/file_writer.h"
#include "platform/storage/files.h"
#include "platform/storage/key_value_store.h"

namespace eng {

Services::Services(ServicesDef def) : def_(std::move(def)) {
  if (!def_.analytics) def_.analytics = std::make_shared<DesktopAnalytics>();
  if (!def_.social) def_.social = std::make_shared<DesktopSocial>();
  if (!def_.remoteConfig) def_.remoteConfig = std::make_shared<DesktopRemoteConfig>();
  if (!def_.ads) def_.ads = std::make_shared<DesktopAdNetwork>();
  if (!def_.device) def_.device = std::make_shared<DesktopDevice>();
  if (!def_.purchasing) def_.purchasing = std::make_shared<DesktopPurchasing>();
  if (!def_.files) def_.files = std::make_shared<storage::FileWriter>();
  dataDirectory_ = storage::DataDirectory::resolve(def_.dataDirectory);
}

// The preferences go first; the writer then finishes what they and the save file queued.
Services::~Services() {
  // The store was given a bare pointer to the writer, so it must be gone before def_ releases its
  // share.
  preferences_.reset();
  // Flushed explicitly because the writer is shared: another holder can keep it alive, and then
  // its destructor would not run here.
  def_.files->flush();
}

const std::filesystem::path& Services::dataDirectory() {
  if (!dataDirectoryMade_) {
    // Set before the attempt, so creation is tried and its failure logged only once; later calls
    // return the same path even if the folder could not be made.
    dataDirectoryMade_ = true;
    std::error_code error;
    std::filesystem::create_directories(dataDirectory_, error);
    if (error)
      log::warning("storage: cannot create the data directory " + dataDirectory_.string() + ": " + error.message());
    // A write cut off by a kill or a power loss leaves its temporary file behind.
    if (const int stale = storage::removeStaleTemporaries(dataDirectory_))
      log::info("storage: removed " + std::to_string(stale) + " temporary files of writes that were cut off");
  }
  return dataDirectory_;
}

storage::KeyValueStore& Services::preferences() {
  if (!preferences_)
    preferences_ =
        std::make_unique<storage::KeyValueStore>(dataDirectory() / storage::kPrefsFileName, def_.files.get());
  return *preferences_;
}

const char* dependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable (disabled)";
    case DependencyStatus::UnavailableMissing: return "unavailable (missing)";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable (update required)";
    case DependencyStatus::UnavailableOther: return "unavailable";
  }
  // Reached by a value without a case, such as a cast integer; having no default label lets a
  // compiler warn about a forgotten enumerator.
  return "unknown";
}

const char* fetchStatusName(FetchStatus status) {
  switch (status) {
    case FetchStatus::Success: return "success";
    case FetchStatus::Failure: return "failure";
    case FetchStatus::Cancelled: return "cancelled";
  }
  return "unknown";
}

}  // namespace eng
