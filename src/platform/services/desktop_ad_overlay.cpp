/*
 * Polls the installed ad network and device once a frame and draws what they report: the ad on
 * screen and the latest toast. The overlay keeps no ad state beyond what it last drew. lateUpdate
 * compares the network's kind with that, opens or hides the ad canvas on a change, and then
 * refreshes the countdown pieces. Taps and bot calls go the other way, through close() and click()
 * to the network, and the picture follows at the next lateUpdate. Each canvas is built when first
 * needed and from then on only switched on and off.
 */
#include "platform/services/desktop_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/desktop_ad_art.h"
#include "platform/services/desktop_ad_network.h"
#include "platform/services/desktop_device.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_builders.h"
#include "platform/ui/ui_image.h"

namespace eng {
namespace {
using Showing = DesktopAdNetwork::Showing;

// Anchor points of the parent's rectangle.
constexpr glm::vec2 kTop{0.5f, 1.f}, kBottom{0.5f, 0.f}, kCenter{0.5f, 0.5f};
constexpr glm::vec2 kTopLeft{0.f, 1.f}, kTopRight{1.f, 1.f}, kBottomLeft{0.f, 0.f};

constexpr glm::vec4 kWhite{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kInk{0.16f, 0.12f, 0.22f, 1.f};
constexpr glm::vec4 kShadow{0.f, 0.f, 0.f, 0.35f};
constexpr glm::vec4 kGold{1.f, 0.8f, 0.2f, 1.f};
constexpr glm::vec4 kGreen{0.3f, 0.82f, 0.42f, 1.f};
constexpr glm::vec4 kBackdrop{0.1f, 0.06f, 0.22f, 1.f};
constexpr glm::vec4 kDim{0.f, 0.f, 0.f, 0.5f};
// Measured from the top left corner with y pointing up: 120 in and 120 down. The top right corner
// uses the same inset with x negated, (-120, -120).
constexpr glm::vec2 kCornerInset{120.f, -120.f};
constexpr glm::vec2 kRingSize{170.f, 170.f};
constexpr glm::vec2 kCloseSize{130.f, 130.f};

// The overlay counts only together with the serial of the run it was made in, so one left over
// from an earlier run is not handed out in the next.
Ref<DesktopAdOverlay> current_;
uint64_t currentRun_ = 0;

// ---- Pieces, laid out in the 1080 x 1920 reference space ---------------------------------------

std::shared_ptr<Sprite> RoundedPanel() {
  // The shapes are painted white so that one cached sprite serves every colour: the image's own
  // colour tints it.
  return Sprite::cached("DesktopAd/rounded-panel", [] { return sprite_factory::roundedRect(128, 128, 40.f, kWhite); });
}
std::shared_ptr<Sprite> Disc() {
  return Sprite::cached("DesktopAd/disc", [] { return sprite_factory::circle(128, kWhite); });
}
std::shared_ptr<Sprite> White() {
  return Sprite::cached("DesktopAd/white", [] { return sprite_factory::solid(4, 4, kWhite); });
}

Object* MakeCanvas(Object* parent, const std::string& name, int sortOrder) {
  return &ui_builders::canvas(parent, name, sortOrder)->gameObject();
}

Text* MakeText(Object* parent, const std::string& name, const std::string& text, float fontSize, glm::vec4 color,
               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, TextAlign align = TextAlign::Center,
               bool shadow = true) {
  Text* label = ui_builders::label(parent, name, text, fontSize, color, anchor, position, size, align);
  // The shadow drops by 6% of the font size, so it keeps its proportion: 4.32 units under the
  // 72-unit countdown number.
  if (shadow) label->setShadow({0.f, -fontSize * 0.06f}, kShadow);
  return label;
}

// A rounded, coloured button with a label.
void MakeButton(Object* parent, const std::string& name, const std::string& label, glm::vec4 color, glm::vec2 anchor,
                glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
  UiImage* back = ui_builders::image(parent, name, RoundedPanel(), color, anchor, position, size);
  back->setType(ImageType::Sliced);
  back->gameObject().addComponent<Button>()->onClick.add(std::move(onClick));
  MakeText(&back->gameObject(), "Label", label, size.y * 0.42f, kWhite, kCenter, {0.f, 0.f}, size);
}

// Sliced drawing stretches the middle of the panel sprite and keeps its corners, so one 128 x 128
// picture fits both the card and the small badge.
UiImage* Sliced(UiImage* image) {
  image->setType(ImageType::Sliced);
  return image;
}

// A picture that takes no taps. Without this the cross, which lies on the close button, would
// itself be a target for the taps meant for the button.
UiImage* Decoration(UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

DesktopAdOverlay* DesktopAdOverlay::currentOrNull() {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || currentRun_ != rt->serial()) return nullptr;
  return current_.get();
}

// An existing overlay is returned even while the run quits; only making a new one is refused then.
// The serial is stored along with the reference because currentOrNull() needs both to match.
DesktopAdOverlay* DesktopAdOverlay::ensure() {
  if (DesktopAdOverlay* overlay = currentOrNull()) return overlay;
  Runtime* rt = Runtime::currentOrNull();
  if (!rt || rt->quitRequested()) return nullptr;
  Object* object = Object::create("DesktopAdOverlay");
  object->dontDestroyOnLoad();
  current_ = object->addComponent<DesktopAdOverlay>();
  currentRun_ = rt->serial();
  return current_.get();
}

// Null when the installed ad service is not the desktop one, so callers check the result. It needs
// a current runtime.
DesktopAdNetwork* DesktopAdOverlay::desktopNetwork() {
  return dynamic_cast<DesktopAdNetwork*>(&Runtime::current().services().ads());
}

bool DesktopAdOverlay::isShowing() const {
  const DesktopAdNetwork* network = desktopNetwork();
  return network && network->showing() != Showing::None;
}

bool DesktopAdOverlay::isRewardedVideo() const {
  const DesktopAdNetwork* network = desktopNetwork();
  return network && network->showing() == Showing::RewardedVideo;
}

double DesktopAdOverlay::remainingSeconds() const {
  const DesktopAdNetwork* network = desktopNetwork();
  return network ? network->remainingSeconds() : 0.0;
}

bool DesktopAdOverlay::canClose() const {
  const DesktopAdNetwork* network = desktopNetwork();
  return network && network->canClose();
}

// Nothing is hidden here. The network decides whether the ad may close, and lateUpdate takes the
// canvas down once the network reports None.
bool DesktopAdOverlay::close() {
  DesktopAdNetwork* network = desktopNetwork();
  return network && network->close();
}

void DesktopAdOverlay::click() {
  if (DesktopAdNetwork* network = desktopNetwork()) network->click();
}

bool DesktopAdOverlay::toastShowing() const { return toastLeft_ > 0.f; }

// Null until the first ad has been built. After that the object is returned even while it is
// inactive, so its presence does not mean that the ad can be closed.
Object* DesktopAdOverlay::closeButton() const {
  Button* button = closeButton_.get();
  return button ? &button->gameObject() : nullptr;
}

// Toasts come first and do not depend on the network. For the ad the order matters: open() must
// build and lay out the pieces before refresh() writes to them, and both run in the same frame, so
// a new ad is not drawn with the numbers of the last one.
void DesktopAdOverlay::lateUpdate() {
  followToasts();
  DesktopAdNetwork* network = desktopNetwork();
  if (network) askForArtOnce(*network);
  // 0 stands both for Showing::None, the first enumerator, and for having no desktop network. A
  // kind other than 0 therefore implies a network, which the refresh below relies on.
  const int kind = network ? static_cast<int>(network->showing()) : 0;
  if (kind != shownKind_) {
    shownKind_ = kind;
    if (kind != 0) {
      open(kind);
    } else if (Object* root = adRoot_.get()) {
      root->setActive(false);
    }
  }
  if (kind != 0) refresh(*network);
}

void DesktopAdOverlay::askForArtOnce(DesktopAdNetwork& network) {
  // The first picture doubles as the mark that the art has been fetched. Until an ad is ready
  // nothing is asked for, so a run without ads does not pay for the painting here.
  if (art_[0] || !(network.isInterstitialReady() || network.isRewardedVideoAvailable())) return;
  art_ = {ad_art::KeyArt(), ad_art::Star(), ad_art::Cross()};
}

void DesktopAdOverlay::open(int kind) {
  // Both kinds of ad share one set of pieces, so a build happens once and the lines below only
  // choose which of them this kind shows.
  if (!adRoot_) buildAd();
  const bool rewarded = kind == static_cast<int>(Showing::RewardedVideo);
  adRoot_->setActive(true);
  rewardPill_->setActive(rewarded);
  progressNode_->setActive(rewarded);
  // A rewarded video may be closed from the start, so its button takes the other corner.
  RectNode::of(closeButton_->gameObject())
      .place(rewarded ? kTopLeft : kTopRight, rewarded ? kCornerInset : glm::vec2(-kCornerInset.x, kCornerInset.y),
             kCloseSize);
  // No countdown gives -1, so the next refresh writes the texts even if the new ad starts at the
  // number the last one ended on.
  shownSeconds_ = -1;
}

void DesktopAdOverlay::refresh(const DesktopAdNetwork& network) {
  const bool rewarded = network.showing() == Showing::RewardedVideo;
  const double total = network.countdownSeconds();
  const double remaining = network.remainingSeconds();
  // The share of the countdown still to run; the ring shrinks with it while the bar grows. With 6
  // of 15 seconds left the ring is at 0.4 and the bar at 0.6. A zero total counts as run out and
  // avoids the division.
  const float left = total > 0.0 ? static_cast<float>(remaining / total) : 0.f;
  ring_->setFillAmount(left);
  progress_->setFillAmount(1.f - left);
  const bool closable = network.canClose();
  closeButton_->gameObject().setActive(closable);
  // An interstitial's close button sits where the ring is, so the ring gives way to it. A rewarded
  // video has its button in the other corner and keeps the ring.
  ringNode_->setActive(rewarded || !closable);
  // Rounded up, so 2.1 seconds left reads 3 and 0 appears only when the time is over. The texts
  // are set only when this whole number changes, not every frame.
  const int seconds = static_cast<int>(std::ceil(remaining));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  countdownNumber_->setText(std::to_string(seconds));
  if (rewarded) rewardText_->setText("Reward in " + std::to_string(seconds));
}

// Builds the pieces of both kinds under one canvas. Texts that depend on the countdown stay empty
// here and get their content from refresh().
void DesktopAdOverlay::buildAd() {
  Object* root = MakeCanvas(&gameObject(), "AdCanvas", kAdOrder);
  adRoot_ = root;
  // Opaque and touchable: nothing of the game shows through or takes a tap.
  ui_builders::image(root, "Backdrop", White(), kBackdrop, kCenter, {0.f, 0.f}, {0.f, 0.f})->rectNode().stretch();
  Decoration(ui_builders::image(root, "Glow", sprite_factory::glow(256), {1.f, 0.45f, 0.75f, 0.55f}, kCenter,
                                {0.f, 80.f}, {1500.f, 1500.f}));

  Object* card =
      &Sliced(ui_builders::image(root, "Card", RoundedPanel(), kWhite, kCenter, {0.f, -20.f}, {900.f, 1360.f}))
           ->gameObject();
  // Positions are centres measured from the card's top edge: 450 down and 820 high, the picture
  // covers 40 to 860, and the title's box follows at 880 to 990.
  Decoration(ui_builders::image(card, "KeyArt", ad_art::KeyArt(), kWhite, kTop, {0.f, -450.f}, {820.f, 820.f}));
  MakeText(card, "Title", "Jelly Jam Tower", 86.f, kInk, kTop, {0.f, -935.f}, {860.f, 110.f}, TextAlign::Center, false);
  MakeText(card, "Tagline", "Stack the wobbliest tower in town!", 42.f, {0.42f, 0.36f, 0.52f, 1.f}, kTop,
           {0.f, -1015.f}, {860.f, 60.f}, TextAlign::Center, false);
  // Star centres run from -170 to 86 in steps of 64, which leaves gaps of 6 between the 58-wide
  // stars. The last ends at 115, and the rating's box begins at 130.
  for (int i = 0; i < 5; ++i)
    Decoration(ui_builders::image(card, "Star", ad_art::Star(), kWhite, kTop,
                                  {-170.f + 64.f * static_cast<float>(i), -1090.f}, {58.f, 58.f}));
  MakeText(card, "Rating", "4.8", 46.f, kInk, kTop, {190.f, -1090.f}, {120.f, 60.f}, TextAlign::Left, false);
  MakeButton(card, "Install", "PLAY FREE", kGreen, kBottom, {0.f, 105.f}, {620.f, 150.f}, [this] { click(); });

  Object* badge =
      &Sliced(ui_builders::image(root, "AdBadge", RoundedPanel(), kGold, kBottomLeft, {110.f, 70.f}, {110.f, 60.f}))
           ->gameObject();
  MakeText(badge, "Label", "Ad", 38.f, kInk, kCenter, {0.f, 0.f}, {110.f, 60.f}, TextAlign::Center, false);
  MakeText(root, "Sponsored", "Sponsored - test ad", 34.f, {1.f, 1.f, 1.f, 0.6f}, kBottom, {0.f, 70.f}, {600.f, 50.f},
           TextAlign::Center, false);

  Object* ring = ui_builders::node(root, "Countdown", kTopRight, {-kCornerInset.x, kCornerInset.y}, kRingSize);
  ringNode_ = ring;
  const auto ringSprite = sprite_factory::ring(160, 18.f);
  Decoration(ui_builders::image(ring, "Back", Disc(), {0.f, 0.f, 0.f, 0.35f}, kCenter, {0.f, 0.f}, kRingSize));
  Decoration(ui_builders::image(ring, "Track", ringSprite, {1.f, 1.f, 1.f, 0.25f}, kCenter, {0.f, 0.f}, kRingSize));
  // The gold ring lies over a faint one of the same sprite and size, so the part that has run out
  // stays visible as a track. It must be of the Filled type for the fill amount to cut it.
  UiImage* fill = Decoration(ui_builders::image(ring, "Ring", ringSprite, kGold, kCenter, {0.f, 0.f}, kRingSize));
  fill->setType(ImageType::Filled);
  fill->setFillMethod(FillMethod::Radial360);
  ring_ = fill;
  countdownNumber_ = MakeText(ring, "Number", "", 72.f, kWhite, kCenter, {0.f, 0.f}, kRingSize);

  Object* pill =
      &Sliced(ui_builders::image(root, "RewardPill", RoundedPanel(), kDim, kTop, {0.f, -120.f}, {540.f, 100.f}))
           ->gameObject();
  rewardPill_ = pill;
  rewardText_ = MakeText(pill, "Label", "", 46.f, kWhite, kCenter, {0.f, 0.f}, {540.f, 100.f});

  Object* bar = ui_builders::node(root, "Progress", kBottom, {0.f, 150.f}, {900.f, 18.f});
  progressNode_ = bar;
  Decoration(Sliced(
      ui_builders::image(bar, "Track", RoundedPanel(), {1.f, 1.f, 1.f, 0.2f}, kCenter, {0.f, 0.f}, {900.f, 18.f})));
  UiImage* done = Decoration(ui_builders::image(bar, "Fill", White(), kGold, kCenter, {0.f, 0.f}, {900.f, 18.f}));
  done->setType(ImageType::Filled);
  done->setFillMethod(FillMethod::Horizontal);
  progress_ = done;

  // This corner is only a starting place: open() moves the button to suit the kind of ad before it
  // is seen.
  UiImage* closeImage = ui_builders::image(root, "Close", Disc(), {0.f, 0.f, 0.f, 0.55f}, kTopRight,
                                           {-kCornerInset.x, kCornerInset.y}, kCloseSize);
  Decoration(ui_builders::image(&closeImage->gameObject(), "Cross", ad_art::Cross(), kWhite, kCenter, {0.f, 0.f},
                                {70.f, 70.f}));
  auto* button = closeImage->gameObject().addComponent<Button>();
  button->onClick.add([this] { close(); });
  closeButton_ = button;
}

void DesktopAdOverlay::buildToast() {
  Object* root = MakeCanvas(&gameObject(), "ToastCanvas", kToastOrder);
  toastRoot_ = root;
  UiImage* panel = Decoration(Sliced(ui_builders::image(root, "Toast", RoundedPanel(), {0.12f, 0.1f, 0.16f, 0.9f},
                                                        kBottom, {0.f, 300.f}, {940.f, 170.f})));
  auto* group = panel->gameObject().addComponent<Group>();
  // A toast is only seen: taps go through to whatever lies under it.
  group->setBlocksRaycasts(false);
  group->setInteractable(false);
  toastGroup_ = group;
  Text* label = MakeText(&panel->gameObject(), "Text", "", 42.f, kWhite, kCenter, {0.f, 0.f}, {860.f, 150.f},
                         TextAlign::Center, false);
  label->setWrap(true);
  toastLabel_ = label;
}

// Finds new toasts by comparing the length of the device's list with the count already seen, then
// runs the fade of the one on screen.
void DesktopAdOverlay::followToasts() {
  const auto* device = dynamic_cast<const DesktopDevice*>(&Runtime::current().services().device());
  // The stored pointer is only compared, not read through. A different device starts the count at
  // 0, so toasts it already holds count as new.
  if (device != device_) {
    device_ = device;
    toastsSeen_ = 0;
  }
  if (device) {
    const std::size_t count = device->toasts().size();
    // A list shorter than the count seen has started over, as with a new device at the old one's
    // address.
    if (count < toastsSeen_) toastsSeen_ = 0;
    if (count > toastsSeen_) {
      // Only the newest toast is shown: if the count goes from 2 to 4 within a frame, the third is
      // skipped. A toast that arrives during another replaces it and restarts the full time.
      toastsSeen_ = count;
      if (!toastRoot_) buildToast();
      toastText_ = device->toasts().back();
      toastLabel_->setText(toastText_);
      toastGroup_->setAlpha(0.f);
      toastRoot_->setActive(true);
      toastLeft_ = kToastSeconds;
      return;
    }
  }
  if (toastLeft_ <= 0.f) return;
  // Unscaled time keeps the toast at its usual pace when the game slows or stops its own time.
  toastLeft_ -= Runtime::current().time().unscaledDeltaTime();
  if (toastLeft_ <= 0.f) {
    toastLeft_ = 0.f;
    toastRoot_->setActive(false);
    return;
  }
  const float shown = kToastSeconds - toastLeft_;
  // The nearer end of the toast's life sets the alpha. Of 2 seconds with a fade of 0.2, it is 0.5
  // at 0.1 seconds, full from 0.2 to 1.8, and 0.5 again at 1.9.
  toastGroup_->setAlpha(std::clamp(std::min(shown, toastLeft_) / kToastFade, 0.f, 1.f));
}

}  // namespace eng
