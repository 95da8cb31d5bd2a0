/*
 * Mirrors the state of the desktop ad network and the desktop device in the interface by polling
 * them, so neither has to know that anything draws it. Each frame lateUpdate handles toasts first,
 * then compares the kind of ad on show with the kind it last drew: a change goes through Open or
 * hides the ad, and a live ad goes through Refresh. The widgets are built on first use and
 * afterwards switched on and off. Taps and the back key go to the network, and the picture follows
 * when a later frame reads the new state.
 */
#include "services/ad_overlay.h"

#include <algorithm>
#include <cmath>

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_device.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "services/ad_overlay_art.h"

namespace Kelu {
namespace {
using Showing = eng::DesktopAdNetwork::Showing;

constexpr glm::vec4 kBackdrop{0.1f, 0.06f, 0.22f, 1.f};
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.5f};
// Written for the top-left corner. The top-right corner uses the same inset with x negated, so
// {120, -120} becomes {-120, -120}.
constexpr glm::vec2 kCornerInset{120.f, -120.f};
constexpr glm::vec2 kRingSize{170.f, 170.f};
constexpr glm::vec2 kCloseSize{130.f, 130.f};

// Returns its argument, as Decoration does, so that both can wrap a MakeImage call or each other.
eng::UiImage* Sliced(eng::UiImage* image) {
  image->setType(eng::ImageType::Sliced);
  return image;
}

// Takes the image out of hit testing. The cross drawn on the close button needs this, so that a
// tap reaches the disc that carries the Button.
eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

// The cast gives null when the installed network is of another type, and each caller turns that
// into "no ad". The result is looked up on every call and not kept, so a replaced network is
// picked up at once.
eng::DesktopAdNetwork* AdOverlay::Network() { return dynamic_cast<eng::DesktopAdNetwork*>(&eng::Runtime::current().services().ads()); }

bool AdOverlay::IsShowing() const {
  const eng::DesktopAdNetwork* network = Network();
  return network && network->showing() != Showing::None;
}

bool AdOverlay::IsRewardedVideo() const {
  const eng::DesktopAdNetwork* network = Network();
  return network && network->showing() == Showing::RewardedVideo;
}

double AdOverlay::RemainingSeconds() const {
  const eng::DesktopAdNetwork* network = Network();
  return network ? network->remainingSeconds() : 0.0;
}

bool AdOverlay::CanClose() const {
  const eng::DesktopAdNetwork* network = Network();
  return network && network->canClose();
}

// The network decides whether the ad may close. Nothing is hidden here: lateUpdate switches the
// canvas off once the network reports that no ad is showing.
bool AdOverlay::Close() {
  eng::DesktopAdNetwork* network = Network();
  return network && network->close();
}

void AdOverlay::Click() {
  if (eng::DesktopAdNetwork* network = Network()) network->click();
}

bool AdOverlay::TakeBackKey() {
  eng::DesktopAdNetwork* network = Network();
  if (!network || network->showing() == Showing::None) return false;
  // A rewarded video is left to its close button; an interstitial refuses until it may close.
  if (network->showing() == Showing::Interstitial) network->close();
  return true;
}

bool AdOverlay::ToastShowing() const { return toastLeft_ > 0.f; }

// Null until the first ad has been built. Later the object exists even while it is inactive, so a
// result that is not null doesn't mean the button can be seen.
eng::Object* AdOverlay::CloseButton() const {
  eng::Button* button = closeButton_.get();
  return button ? &button->gameObject() : nullptr;
}

void AdOverlay::lateUpdate() {
  // Runs ahead of the ad code and doesn't depend on it, so toasts also work with a network this
  // class cannot draw.
  FollowToasts();
  eng::DesktopAdNetwork* network = Network();
  // Zero stands for no ad, whether there is no desktop network or it is idle. A direct change from
  // one kind of ad to the other also differs from shownKind_, so Open lays the widgets out again
  // without a hide in between.
  const int kind = network ? static_cast<int>(network->showing()) : 0;
  if (kind != shownKind_) {
    shownKind_ = kind;
    if (kind != 0) {
      Open(kind);
    } else if (eng::Object* root = adRoot_.get()) {
      root->setActive(false);
    }
  }
  if (kind != 0) Refresh(*network);
}

// Both kinds of ad share one set of widgets, so everything that differs between them has to be set
// here on each opening, or it would keep the look of the previous ad.
void AdOverlay::Open(int kind) {
  if (!adRoot_) BuildAd();
  const bool rewarded = kind == static_cast<int>(Showing::RewardedVideo);
  adRoot_->setActive(true);
  rewardPill_->setActive(rewarded);
  progressNode_->setActive(rewarded);
  // A rewarded video may be closed from the start, so its button takes the other corner.
  eng::RectNode::of(closeButton_->gameObject())
      .place(rewarded ? ui::kTopLeft : ui::kTopRight,
             rewarded ? kCornerInset : glm::vec2(-kCornerInset.x, kCornerInset.y), kCloseSize);
  // No countdown gives -1, so the next Refresh writes the texts even if the new ad starts on the
  // same second the last one ended on.
  shownSeconds_ = -1;
}

void AdOverlay::Refresh(const eng::DesktopAdNetwork& network) {
  const bool rewarded = network.showing() == Showing::RewardedVideo;
  const double total = network.countdownSeconds();
  const double remaining = network.remainingSeconds();
  // The share of the countdown still to run; a total of zero counts as finished and avoids the
  // division. With 30 seconds in total and 7.5 remaining, left is 0.25: the ring is a quarter full
  // and the progress bar three quarters.
  const float left = total > 0.0 ? static_cast<float>(remaining / total) : 0.f;
  ring_->setFillAmount(left);
  progress_->setFillAmount(1.f - left);
  const bool closable = network.canClose();
  closeButton_->gameObject().setActive(closable);
  // An interstitial's ring and close button share the top-right corner, so one replaces the other
  // when closing becomes possible. A rewarded video has its button on the left and keeps the ring
  // throughout.
  ringNode_->setActive(rewarded || !closable);
  // Rounded up, so 7.2 seconds reads as 8 and 0 appears only when no time remains. The texts are
  // rewritten only when this whole number changes, while the fills above move every frame.
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  countdownNumber_->setText(std::to_string(seconds));
  if (rewarded) rewardText_->setText("Reward in " + std::to_string(seconds));
}

// Builds the whole ad once, under its own canvas, and keeps references to the parts that Open and
// Refresh change. Texts that depend on the countdown start empty, and both fills get their amounts
// from Refresh, which follows Open in the same frame.
void AdOverlay::BuildAd() {
  eng::Object* root = &ui::MakeCanvas(&gameObject(), "AdCanvas", AD_ORDER)->gameObject();
  adRoot_ = root;
  // Opaque and touchable: nothing of the game shows through or takes a tap.
  ui::MakeImage(root, "Backdrop", ui::White(), kBackdrop, ui::kCenter, {0.f, 0.f}, {0.f, 0.f})->rectNode().stretch();
  Decoration(ui::MakeImage(root, "Glow", eng::sprite_factory::glow(256), {1.f, 0.45f, 0.75f, 0.55f}, ui::kCenter,
                           {0.f, 80.f}, {1500.f, 1500.f}));

  eng::Object* card =
      &Sliced(ui::MakeImage(root, "Card", ui::RoundedPanel(), ui::kWhite, ui::kCenter, {0.f, -20.f}, {900.f, 1360.f}))
           ->gameObject();
  Decoration(ui::MakeImage(card, "KeyArt", ad_art::KeyArt(), ui::kWhite, ui::kTop, {0.f, -450.f}, {820.f, 820.f}));
  ui::MakeText(card, "Title", "Jelly Jam Tower", 86.f, ui::kInk, ui::kTop, {0.f, -935.f}, {860.f, 110.f},
               eng::TextAlign::Center, false);
  ui::MakeText(card, "Tagline", "Stack the wobbliest tower in town!", 42.f, {0.42f, 0.36f, 0.52f, 1.f}, ui::kTop,
               {0.f, -1015.f}, {860.f, 60.f}, eng::TextAlign::Center, false);
  // Five stars, 64 apart, at x = -170, -106, -42, 22 and 86. At 58 wide they leave a gap of 6.
  for (int i = 0; i < 5; ++i)
    Decoration(ui::MakeImage(card, "Star", ad_art::Star(), ui::kWhite, ui::kTop,
                             {-170.f + 64.f * static_cast<float>(i), -1090.f}, {58.f, 58.f}));
  ui::MakeText(card, "Rating", "4.8", 46.f, ui::kInk, ui::kTop, {190.f, -1090.f}, {120.f, 60.f},
               eng::TextAlign::Left, false);
  ui::MakeButton(card, "Install", "PLAY FREE", ui::kGreen, ui::kBottom, {0.f, 105.f}, {620.f, 150.f},
                 [this] { Click(); });

  eng::Object* badge =
      &Sliced(ui::MakeImage(root, "AdBadge", ui::RoundedPanel(), ui::kGold, ui::kBottomLeft, {110.f, 70.f}, {110.f, 60.f}))
           ->gameObject();
  ui::MakeText(badge, "Label", "Ad", 38.f, ui::kInk, ui::kCenter, {0.f, 0.f}, {110.f, 60.f}, eng::TextAlign::Center,
               false);
  ui::MakeText(root, "Sponsored", "Sponsored - test ad", 34.f, {1.f, 1.f, 1.f, 0.6f}, ui::kBottom, {0.f, 70.f},
               {600.f, 50.f}, eng::TextAlign::Center, false);

  eng::Object* ring = ui::MakeNode(root, "Countdown", ui::kTopRight, {-kCornerInset.x, kCornerInset.y}, kRingSize);
  ringNode_ = ring;
  const auto ringSprite = eng::sprite_factory::ring(160, 18.f);
  Decoration(ui::MakeImage(ring, "Back", ui::Disc(), {0.f, 0.f, 0.f, 0.35f}, ui::kCenter, {0.f, 0.f}, kRingSize));
  Decoration(ui::MakeImage(ring, "Track", ringSprite, {1.f, 1.f, 1.f, 0.25f}, ui::kCenter, {0.f, 0.f}, kRingSize));
  eng::UiImage* fill = Decoration(ui::MakeImage(ring, "Ring", ringSprite, ui::kGold, ui::kCenter, {0.f, 0.f}, kRingSize));
  // The Filled type is what lets the fill amount cut the ring to an arc. The faint track behind it
  // uses the same sprite and size, so the part already run down stays visible.
  fill->setType(eng::ImageType::Filled);
  fill->setFillMethod(eng::FillMethod::Radial360);
  ring_ = fill;
  countdownNumber_ = ui::MakeText(ring, "Number", "", 72.f, ui::kWhite, ui::kCenter, {0.f, 0.f}, kRingSize);

  eng::Object* pill =
      &Sliced(ui::MakeImage(root, "RewardPill", ui::RoundedPanel(), kDim, ui::kTop, {0.f, -120.f}, {540.f, 100.f}))
           ->gameObject();
  rewardPill_ = pill;
  rewardText_ = ui::MakeText(pill, "Label", "", 46.f, ui::kWhite, ui::kCenter, {0.f, 0.f}, {540.f, 100.f});

  eng::Object* bar = ui::MakeNode(root, "Progress", ui::kBottom, {0.f, 150.f}, {900.f, 18.f});
  progressNode_ = bar;
  Decoration(Sliced(ui::MakeImage(bar, "Track", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.2f}, ui::kCenter, {0.f, 0.f},
                                  {900.f, 18.f})));
  eng::UiImage* done =
      Decoration(ui::MakeImage(bar, "Fill", ui::White(), ui::kGold, ui::kCenter, {0.f, 0.f}, {900.f, 18.f}));
  done->setType(eng::ImageType::Filled);
  done->setFillMethod(eng::FillMethod::Horizontal);
  progress_ = done;

  // The corner given here is only a starting value, as Open places the button again for each ad.
  eng::UiImage* close = ui::MakeImage(root, "Close", ui::Disc(), {0.f, 0.f, 0.f, 0.55f}, ui::kTopRight,
                                      {-kCornerInset.x, kCornerInset.y}, kCloseSize);
  Decoration(ui::MakeImage(&close->gameObject(), "Cross", ad_art::Cross(), ui::kWhite, ui::kCenter, {0.f, 0.f},
                           {70.f, 70.f}));
  auto* button = close->gameObject().addComponent<eng::Button>();
  button->onClick.add([this] { Close(); });
  closeButton_ = button;
}

// The toast has a canvas separate from the ad's, so it can show with no ad built and sort above
// one that is. The group lets FollowToasts fade panel and text with a single alpha.
void AdOverlay::BuildToast() {
  eng::Object* root = &ui::MakeCanvas(&gameObject(), "ToastCanvas", TOAST_ORDER)->gameObject();
  toastRoot_ = root;
  eng::UiImage* panel = Decoration(Sliced(ui::MakeImage(root, "Toast", ui::RoundedPanel(), {0.12f, 0.1f, 0.16f, 0.9f},
                                                        ui::kBottom, {0.f, 300.f}, {940.f, 170.f})));
  auto* group = panel->gameObject().addComponent<eng::Group>();
  // A toast is only seen: taps go through to whatever lies under it.
  group->setBlocksRaycasts(false);
  group->setInteractable(false);
  toastGroup_ = group;
  eng::Text* label = ui::MakeText(&panel->gameObject(), "Text", "", 42.f, ui::kWhite, ui::kCenter, {0.f, 0.f},
                                  {860.f, 150.f}, eng::TextAlign::Center, false);
  label->setWrap(true);
  toastLabel_ = label;
}

// Detects new toasts by the length of the device's list, then runs the timer of the one on screen.
void AdOverlay::FollowToasts() {
  const auto* device = dynamic_cast<const eng::DesktopDevice*>(&eng::Runtime::current().services().device());
  // The old pointer is only compared, never followed. Another device has its own list, so counting
  // starts again from zero.
  if (device != device_) {
    device_ = device;
    toastsSeen_ = 0;
  }
  if (device) {
    const std::size_t count = device->toasts().size();
    // A list that shrank must have been emptied in between, so what it holds now counts as new:
    // with 5 seen and 2 present, the count drops to 0 and the second toast is shown.
    if (count < toastsSeen_) toastsSeen_ = 0;
    // Only the newest toast is shown. If the list grows from 3 to 5 between two frames, the fourth
    // is skipped. A toast already on screen is replaced and the full time starts over.
    if (count > toastsSeen_) {
      toastsSeen_ = count;
      if (!toastRoot_) BuildToast();
      toastText_ = device->toasts().back();
      toastLabel_->setText(toastText_);
      toastGroup_->setAlpha(0.f);
      toastRoot_->setActive(true);
      toastLeft_ = TOAST_SECONDS;
      return;
    }
  }
  if (toastLeft_ <= 0.f) return;
  // Unscaled time lets a toast run out even while the game's time scale is zero.
  toastLeft_ -= eng::Runtime::current().time().unscaledDeltaTime();
  if (toastLeft_ <= 0.f) {
    toastLeft_ = 0.f;
    toastRoot_->setActive(false);
    return;
  }
  const float shown = TOAST_SECONDS - toastLeft_;
  // The smaller of time shown and time left drives both fades. With a fade of 0.2, a toast shown
  // for 0.1 seconds has alpha 0.5, one with 0.05 seconds left has 0.25, and in between the clamp
  // holds it at 1.
  toastGroup_->setAlpha(std::clamp(std::min(shown, toastLeft_) / TOAST_FADE, 0.f, 1.f));
}

}  // namespace Kelu
