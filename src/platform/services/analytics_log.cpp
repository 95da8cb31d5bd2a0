#include "platform/services/analytics_log.h"

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/storage/data_directory.h"
#include "platform/storage/files.h"

namespace eng::analytics_log {

std::filesystem::path file() { return storage::DataDirectory::current() / kFileName; }

void append(nlohmann::ordered_json line) {
  Runtime* rt = Runtime::currentOrNull();
  line["t"] = rt ? rt->time().realtimeSinceStartup() : 0.0;
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // A symbolic link in the log's place is not followed out of the data folder.
  static bool failureLogged = false;
  if (!storage::appendToFile(file(), text) && !failureLogged) {
    failureLogged = true;
    log::warning("Analytics log: cannot write " + file().string() +
                 " (only ever a plain file there, never through a link)");
  }
}

}  // namespace eng::analytics_log
