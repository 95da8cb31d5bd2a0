#pragma once
// What the desktop ad network and the desktop device put on screen, drawn over everything else:
// the full-screen ad (a product card for a made-up game, a countdown ring and number, a close
// button: after the countdown for interstitials, from the start for rewarded videos, which count
// down "Reward in N") and the short toast. It follows the installed network and device each
// frame, on the engine clock; on other platforms it shows nothing. Bots and tests drive the ad
// through it as a player would.
#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {

class Button;
class DesktopAdNetwork;
class DesktopDevice;
class Group;
class Object;
class Sprite;
class Text;
class UiImage;

class DesktopAdOverlay : public Component {
 public:
  static constexpr int kAdOrder = 4000;     // above the loading shield and every screen
  static constexpr int kToastOrder = 4100;  // a toast shows over an ad too
  static constexpr float kToastSeconds = 2.f;
  static constexpr float kToastFade = 0.2f;

  // The overlay of the current run, made on first use on an object that survives scene loads;
  // null without a runtime or while it quits.
  static DesktopAdOverlay* ensure();
  // The overlay of the current run if one was made, else null.
  static DesktopAdOverlay* currentOrNull();

  // ---- The ad, as the player sees it ----------------------------------------------------------
  bool isShowing() const;
  bool isRewardedVideo() const;
  // Seconds until the close button shows (interstitial) or the reward is earned (rewarded video).
  double remainingSeconds() const;
  bool canClose() const;
  // The close button; false when there is none on screen yet.
  bool close();
  // A tap on the ad's install button.
  void click();
  bool toastShowing() const;
  const std::string& toastText() const { return toastText_; }

  // ---- The drawn pieces, for tests ------------------------------------------------------------
  Object* adRoot() const { return adRoot_.get(); }
  Text* countdownLabel() const { return countdownNumber_.get(); }
  Text* rewardLabel() const { return rewardText_.get(); }
  Object* closeButton() const;
  Object* toastRoot() const { return toastRoot_.get(); }

  void lateUpdate() override;

 private:
  static DesktopAdNetwork* desktopNetwork();
  void buildAd();
  void buildToast();
  void open(int kind);
  void refresh(const DesktopAdNetwork& network);
  void followToasts();
  void askForArtOnce(DesktopAdNetwork& network);

  int shownKind_ = 0;  // DesktopAdNetwork::Showing
  int shownSeconds_ = -1;
  // The ad's pictures, asked for once an ad is loaded so they are painted before it shows.
  std::array<std::shared_ptr<Sprite>, 3> art_;
  Ref<Object> adRoot_;
  Ref<UiImage> ring_;
  Ref<Object> ringNode_;
  Ref<Text> countdownNumber_;
  Ref<Object> rewardPill_;
  Ref<Text> rewardText_;
  Ref<Button> closeButton_;
  Ref<UiImage> progress_;
  Ref<Object> progressNode_;

  Ref<Object> toastRoot_;
  Ref<Group> toastGroup_;
  Ref<Text> toastLabel_;
  std::string toastText_;
  float toastLeft_ = 0.f;
  const DesktopDevice* device_ = nullptr;
  std::size_t toastsSeen_ = 0;
};

}  // namespace eng
