#pragma once
// Desktop stand-in for the social network's SDK: init() finishes after a short delay on the
// engine clock (or never, when told to fail); app events go to the analytics log.
#include <cstdint>

#include "platform/services/social_service.h"

namespace eng {

class DesktopSocial : public SocialService {
 public:
  struct Behaviour {
    double initDelay = 0.4;
    bool failInit = false;  // init() never completes; one warning says why
  };

  DesktopSocial() = default;
  explicit DesktopSocial(Behaviour behaviour) : behaviour_(behaviour) {}
  ~DesktopSocial() override;

  Behaviour& behaviour() { return behaviour_; }

  void init() override;
  bool isInitialized() const override { return initialized_; }
  void logAppEvent(const std::string& name, std::optional<float> valueToSum,
                   const AppEventParameters* parameters) override;

 private:
  Behaviour behaviour_;
  bool initialized_ = false;
  bool initializing_ = false;
  uint64_t initRun_ = 0;
};

}  // namespace eng
