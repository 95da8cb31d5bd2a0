#pragma once
// Remote configuration: a table of defaults, a fetch that completes later, activation of the
// fetched values and typed reads of one key.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/remote_value.h"

namespace eng {

enum class FetchStatus { Success, Failure, Cancelled };

const char* fetchStatusName(FetchStatus status);

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;

  // Replaces the defaults; they answer for keys without an active fetched value.
  virtual void setDefaults(RemoteDefaults defaults) = 0;
  // Starts a fetch; `done` runs once when it has ended, whatever the outcome. A real service may
  // call it on a thread of its own.
  virtual void fetch(std::function<void(FetchStatus)> done) = 0;
  // Makes the last fetched values the active ones; false when there was nothing new to activate.
  virtual bool activate() = 0;
  virtual RemoteValue getValue(const std::string& key) const = 0;
};

}  // namespace eng
