/*
 * Stamps each JSON line with the engine clock and appends it to a file in the running engine's
 * data directory. With no engine there is neither clock nor directory, so the line is dropped with
 * a warning.
 */
#include "platform/services/analytics_log.h"

#include "platform/base/log.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/storage/files.h"

namespace eng::analytics_log {

std::filesystem::path file() { return Runtime::current().services().dataDirectory() / kFileName; }

void append(nlohmann::ordered_json line) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) {
    log::warning("Analytics log: no engine is running; a line is dropped");
    return;
  }
  line["t"] = rt->time().realtimeSinceStartup();
  // Indent -1 keeps the object on one line; the replace handler swaps invalid UTF-8 for U+FFFD
  // where dump would otherwise throw.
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
