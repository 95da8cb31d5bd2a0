/*
 * Runs the home screen: enabling it refreshes the shop badges and arms the start tap, and update
 * polls for that tap and hands over to the gameplay controller. Scene changes and popups go
 * through SceneManager, which the two animations also report to when they end. The shop handlers
 * first bring the profile up to date, then pass on a list of pointers into ShopManager's
 * catalogue. Each manager is tested for null where it is used, so a missing one skips its own step
 * and the rest of the handler still runs.
 */
#include "screens/home/ui_home.h"

#include "core/build_settings.h"

#include <string>

#include "core/need.h"
#include "core/utils.h"
#include "data/profile.h"
#include "data/shop_manager.h"
#include "gameplay/gameplay.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/device.h"
#include "platform/services/services.h"
#include "platform/tween/tweens.h"
#include "platform/ui/group.h"
#include "platform/ui/text.h"
#include "screens/coin_hud/ui_global.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"

namespace Kelu {
namespace {

eng::Tween FadeText(eng::Text& text, float alpha, float duration) { return eng::Tweens::fade(text, alpha, duration); }

eng::Tween FadeGroup(eng::Group& group, float alpha, float duration) {
  return eng::Tweens::fade(group, alpha, duration);
}

void LogEvent(const std::string& name) {
  if (Analytics* analytics = KELU_NEED(Analytics)) analytics->LogEvent(name);
}

}  // namespace

// With n at 3 the badge shows and reads "3"; with n at 0 it is hidden and its text keeps the old
// number unseen. A missing amount text does not stop the badge from switching.
void UIHome::ShowBadge(eng::Object* badge, eng::Text* amount, int n) {
  if (!badge) return;
  badge->setActive(n > 0);
  if (n > 0 && amount) amount->setText(std::to_string(n));
}

// The counts are read only here, so a badge does not follow a change in shop or profile until the
// screen is next enabled.
void UIHome::onEnable() {
  const ShopManager* shop = KELU_NEED(ShopManager);
  ShowBadge(slicerNotification.get(), newSlicerAmount.get(), shop ? shop->UnlockableSkinCount() : 0);
  ShowBadge(fruitNotification.get(), newFruitAmount.get(), shop ? shop->UnlockableFruitCount() : 0);
  // Arms the tap again after update cleared it; without this a second visit to the screen could
  // not start a level.
  active = true;
}

void UIHome::AnimateIn() {
  // Starts the fade from fully transparent, whatever alpha the group was left with.
  if (canvasGroup) canvasGroup->setAlpha(0.f);
  if (instruction) FadeText(*instruction, 1.f, FADE_IN_DURATION);
  // With no group there is no fade to wait for, so the end is reported at once; otherwise the
  // manager would never hear that the entrance is over.
  if (!canvasGroup) {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedIn(this);
    return;
  }
  FadeGroup(*canvasGroup, 1.f, FADE_IN_DURATION).onComplete([this] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedIn(this);
  });
}

// Sets no starting alpha, so both fades leave from the present value. Only the end of the group's
// fade is reported; the hint's fade has the same length and needs no report of its own.
void UIHome::AnimateOut() {
  if (instruction) FadeText(*instruction, 0.f, FADE_OUT_DURATION);
  if (!canvasGroup) {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedOut(this);
    return;
  }
  FadeGroup(*canvasGroup, 0.f, FADE_OUT_DURATION).onComplete([this] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedOut(this);
  });
}

void UIHome::OnBackButtonPressed() {
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OpenPopup(SceneID::Exit);
}

// Checked also while the screen still fades in: the player may start at once.
void UIHome::update() {
  // The flag is cleared before anything else happens, so a tap during the 0.3 second exit fade
  // cannot start the level again.
  if (!active || !Utils::NonUITapped()) return;
  active = false;  // the tap is taken once
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::Home);
  const Profile* profile = KELU_NEED(Profile);
  // At level 7 this logs "level_7_start"; without a profile the level is logged as 0.
  LogEvent("level_" + std::to_string(profile ? profile->Level() : 0) + "_start");
  UIGlobal::HideCoinInfo();
  if (Gameplay* gameplay = Gameplay::Instance()) gameplay->SetPlaying(true);
}

void UIHome::SlicerShop() {
  const ShopManager* shop = KELU_NEED(ShopManager);
  Profile* profile = KELU_NEED(Profile);
  ShopItemArray items;
  if (shop) {
    items.reserve(shop->CharacterSkins().size());
    // The loop variable must stay a reference: the list keeps its address, and a copy would be
    // gone after each pass.
    for (const CharacterSkin& skin : shop->CharacterSkins()) items.push_back(&skin);
  }
  // A skin the player can now afford counts as seen once the shop has been opened.
  if (profile) {
    const int coins = profile->CoinAmount();
    // Skins already owned or already marked are passed over, so each is marked at most once.
    for (const ShopItemData* skin : items)
      if (skin->price < coins && !profile->CharacterSkinOwned(skin->id) && !profile->ShownInShop(skin->id))
        profile->MarkShownInShop(skin->id);
  }
  // The list is moved away here, so the loop over it has to come first.
  if (SceneManager* scenes = KELU_NEED(SceneManager))
    scenes->OpenScene(SceneID::SlicerShop, std::move(items), SceneOpenType::Additive);
}

void UIHome::FruitShop() {
  const ShopManager* shop = KELU_NEED(ShopManager);
  Profile* profile = KELU_NEED(Profile);
  ShopItemArray items;
  if (shop) {
    items.reserve(shop->Fruits().size());
    for (const FruitItem& fruit : shop->Fruits()) items.push_back(&fruit);
  }
  // Reaching a fruit's level makes it the player's; opening the shop hands it over.
  if (profile) {
    const int level = profile->Level();
    // At level 5, fruits unlocking at 3 and 5 are added if not yet owned, and one unlocking at 8
    // is left. This runs before the shop opens, so the shop starts with ownership up to date.
    for (const ShopItemData* fruit : items)
      if (level >= fruit->levelToUnlock && !profile->FruitOwned(fruit->id)) profile->AddFruit(fruit->id);
  }
  if (SceneManager* scenes = KELU_NEED(SceneManager))
    scenes->OpenScene(SceneID::FruitShop, std::move(items), SceneOpenType::Additive);
}

void UIHome::Settings() {
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OpenPopup(SceneID::Settings);
}

void UIHome::Rate() {
  LogEvent("button_click_rate");
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OpenPopup(SceneID::Rate);
}

void UIHome::FB() {
  LogEvent("button_click_facebook");
  const eng::Time& clock = eng::Runtime::current().time();
  const double asked = clock.time();
  eng::DeviceService& device = eng::Runtime::current().services().device();
  device.openUrl(BuildSettings::SOCIAL_PAGE_APP_LINK);
  // Without the social network's app the link goes nowhere; the web page is the fallback.
  if (clock.time() <= asked + SOCIAL_WEB_FALLBACK) device.openUrl(BuildSettings::SOCIAL_PAGE_WEB_URL);
}

}  // namespace Kelu
