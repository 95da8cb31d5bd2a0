#pragma once
// What the desktop ad network and the desktop device put on screen, drawn over everything else:
// the full-screen ad (a product card for a made-up game, a countdown ring and number, a close
// button: after the countdown for interstitials, from the start for rewarded videos, which count
// down "Reward in N") and the short toast. It follows the installed network and device each
// frame, on the engine clock; on other platforms it shows nothing. Bots and tests drive the ad
// through it as a player would.
#include <cstddef>
#include <string>

#include "core/singleton.h"
#include "platform/scene/entity.h"

namespace eng {
class Button;
class DesktopAdNetwork;
class DesktopDevice;
class Group;
class Object;
class Text;
class UiImage;
}  // namespace eng

namespace Kelu {

class AdOverlay : public Singleton<AdOverlay> {
 public:
  static constexpr int AD_ORDER = 4000;     // above the loading shield and every screen
  static constexpr int TOAST_ORDER = 4100;  // a toast shows over an ad too
  static constexpr float TOAST_SECONDS = 2.f;
  static constexpr float TOAST_FADE = 0.2f;

  // ---- The ad, as the player sees it ----------------------------------------------------------
  bool IsShowing() const;
  bool IsRewardedVideo() const;
  // Seconds until the close button shows (interstitial) or the reward is earned (rewarded video).
  double RemainingSeconds() const;
  bool CanClose() const;
  // The close button; false when there is none on screen yet.
  bool Close();
  // A tap on the ad's install button.
  void Click();
  // The back key, offered before any screen gets it. An ad on screen takes it, as a phone's ad
  // does: it closes an interstitial that may be closed and does nothing else. False when no ad
  // is on screen.
  bool TakeBackKey();

  bool ToastShowing() const;
  const std::string& ToastText() const { return toastText_; }

  // ---- The drawn pieces, for tests ------------------------------------------------------------
  eng::Object* AdRoot() const { return adRoot_.get(); }
  eng::Text* CountdownLabel() const { return countdownNumber_.get(); }
  eng::Text* RewardLabel() const { return rewardText_.get(); }
  eng::Object* CloseButton() const;
  eng::Object* ToastRoot() const { return toastRoot_.get(); }

  void lateUpdate() override;

 private:
  static eng::DesktopAdNetwork* Network();
  void BuildAd();
  void BuildToast();
  void Open(int kind);
  void Refresh(const eng::DesktopAdNetwork& network);
  void FollowToasts();

  int shownKind_ = 0;  // DesktopAdNetwork::Showing
  int shownSeconds_ = -1;
  eng::Ref<eng::Object> adRoot_;
  eng::Ref<eng::UiImage> ring_;
  eng::Ref<eng::Object> ringNode_;
  eng::Ref<eng::Text> countdownNumber_;
  eng::Ref<eng::Object> rewardPill_;
  eng::Ref<eng::Text> rewardText_;
  eng::Ref<eng::Button> closeButton_;
  eng::Ref<eng::UiImage> progress_;
  eng::Ref<eng::Object> progressNode_;

  eng::Ref<eng::Object> toastRoot_;
  eng::Ref<eng::Group> toastGroup_;
  eng::Ref<eng::Text> toastLabel_;
  std::string toastText_;
  float toastLeft_ = 0.f;
  const eng::DesktopDevice* device_ = nullptr;
  std::size_t toastsSeen_ = 0;
};

}  // namespace Kelu
