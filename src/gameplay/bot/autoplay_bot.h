#pragma once
// A player for headless runs: it holds to cut and releases in time for wider pipes and collars,
// from what it sees of the pipes and obstacles below the slicer. Now and then it reacts late, as
// its seed decides, so some runs crash. Between levels it sometimes spends its coins, in the
// slicer shop or on an item the level-complete screen offers.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "platform/base/random.h"

namespace eng {
class Runtime;
}

namespace Kelu {

class SceneBase;

class AutoplayBot {
 public:
  // `blunderPercent`: the chance, per hazard, that the bot reacts too late.
  explicit AutoplayBot(uint64_t seed, float blunderPercent = 1.2f) : seed_(seed), blunderPercent_(blunderPercent) {}

  // Feeds this frame's touches into the runtime's input, before the frame runs.
  void Step(eng::Runtime& runtime);

  bool holding() const { return holding_; }

 private:
  bool WantsWide(float& lateBy);
  bool Blunders(uint64_t hazard);
  // The screens between levels: the ad, the revive offer, the level-complete box, the shops.
  bool HandleScreens(eng::Runtime& runtime);
  bool TapButton(SceneBase* screen, const char* name);
  bool TapAffordable(SceneBase* shop);
  void Tap(glm::vec2 at);
  int Choice(uint64_t salt, int options);

  uint64_t seed_;
  float blunderPercent_;
  bool holding_ = false;
  bool tapping_ = false;
  glm::vec2 tapAt_{0.f};
  long tapFrame_ = -1;
  long lastScreenAction_ = -1000;
  int crashes_ = 0;
  int decisionForCrash_ = -1;
  int rewardedSeen_ = 0;
  bool watchingRewarded_ = false;
  bool countedCrash_ = false;
  int shopLevel_ = 0;  // the level whose home screen already chose whether to shop
};

}  // namespace Kelu
