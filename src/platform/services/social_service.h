#pragma once
// The social network's SDK: initialisation (no callbacks) and app events.
#include <map>
#include <optional>
#include <string>

namespace eng {

using AppEventParameters = std::map<std::string, std::string>;

class SocialService {
 public:
  virtual ~SocialService() = default;

  // Starts the SDK; it reports itself initialised some time later (or never, when it fails).
  virtual void init() = 0;
  virtual bool isInitialized() const = 0;
  // `valueToSum` and `parameters` are optional; a null `parameters` sends none.
  virtual void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                           const AppEventParameters* parameters) = 0;
};

}  // namespace eng
