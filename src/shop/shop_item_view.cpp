/*
 * Turns a catalogue item and the profile into one cell state, and runs the tap that state allows.
 * Refresh sets the markers and leaves the matching member function in `action`, which Click calls.
 * Select, Buy and a watched video then share one path: ReloadGameplay first, then the virtual
 * SetActive or Collect with the item's id. That order matters, because ReloadGameplay may write a
 * fruit name that the later call has to be able to replace.
 */
#include "shop/shop_item_view.h"

#include <memory>
#include <typeinfo>

#include "core/need.h"
#include "data/profile.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/late_picture.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"
#include "services/sound_manager.h"
#include "shop/item_resources.h"

namespace Kelu {
namespace {

void Show(const eng::Ref<eng::Object>& node, bool shown) {
  if (eng::Object* o = node.get()) o->setActive(shown);
}

void Show(const eng::Ref<eng::Text>& text, bool shown) {
  if (eng::Text* t = text.get()) t->gameObject().setActive(shown);
}

// A missing profile counts as an empty purse.
int Coins() {
  const Profile* profile = KELU_NEED(Profile);
  return profile ? profile->CoinAmount() : 0;
}

}  // namespace

// Null is allowed and leaves the cell dimmed, without markers or action.
void ShopItemView::Set(const ShopItemData* item) {
  data = item;
  Refresh();
}

void ShopItemView::Click() {
  // Null for an empty, locked, unaffordable or already selected cell, so such a tap does nothing.
  if (action) (this->*action)();
}

void ShopItemView::Refresh() {
  eng::Button* cell = button.get();
  eng::Group* contents = whole.get();
  auto usable = [cell, contents](bool on) {
    if (cell) cell->setInteractable(on);
    if (contents) contents->setAlpha(on ? USABLE_OPACITY : DIMMED_OPACITY);
  };

  // Start from the unusable state, so that the early returns below switch on only what they need
  // and nothing of the previous item stays visible.
  usable(false);
  Show(levelText, false);
  Show(selectButton, false);
  Show(selectedIcon, false);
  Show(buyButton, false);
  Show(adButton, false);
  action = nullptr;
  if (!data) return;
  const ShopItemData& item = *data;

  // Drawn before the state is worked out, so locked and unaffordable items show their picture too.
  ShowPicture();

  if (!Owned(item.id)) {
    // A level requirement takes precedence over the price. An item with level 5 and price 100
    // reads "Level 5" for a player at level 3; at level 5 it falls through to the selectable
    // state, and the price is never looked at.
    if (item.levelToUnlock > 0) {
      const Profile* profile = KELU_NEED(Profile);
      const int level = profile ? profile->Level() : 1;
      if (level < item.levelToUnlock) {
        if (eng::Text* label = levelText.get()) label->setText("Level " + std::to_string(item.levelToUnlock));
        Show(levelText, true);
        return;
      }
      // Reaching the level makes the item usable without buying it.
    } else if (item.price >= 0) {
      // The price shows even when the coins do not suffice; the cell then stays dimmed and without
      // an action.
      if (eng::Text* price = priceText.get()) price->setText(std::to_string(item.price));
      Show(buyButton, true);
      if (Coins() > item.price) {
        usable(true);
        action = &ShopItemView::Buy;
      }
      return;
    } else {
      // A negative price marks an item that is unlocked by a video.
      action = &ShopItemView::WatchAd;
      Show(adButton, true);
      usable(true);
      return;
    }
  }

  const bool selected = Active(item.id);
  Show(selectButton, !selected);
  Show(selectedIcon, selected);
  // The selected item stays undimmed but gets no action.
  if (!selected) action = &ShopItemView::Select;
  usable(true);
}

// Reads `data` unchecked, so it may be called only once Refresh has ruled out null.
void ShopItemView::ShowPicture() {
  eng::UiImage* picture = image.get();
  if (!picture) return;
  std::shared_ptr<eng::Sprite> sprite = eng::Sprite::load(ItemResources::Sprite(data->image));
  if (sprite && sprite->width() > 0 && sprite->height() > 0) {
    // Fits the longer side to PICTURE_SIZE in whole units: 200 x 100 becomes 256 x 128, and 100 x
    // 200 becomes 128 x 256. The size test above also keeps the division from hitting zero.
    const int w = sprite->width(), h = sprite->height();
    const glm::ivec2 size =
        w < h ? glm::ivec2(w * PICTURE_SIZE / h, PICTURE_SIZE) : glm::ivec2(PICTURE_SIZE, h * PICTURE_SIZE / w);
    picture->rectNode().setSizeDelta(glm::vec2(size));
  }
  // The shop opens at once; a picture the painters have not finished shows when they have.
  eng::LatePicture::show(*picture, std::move(sprite));
}

void ShopItemView::Select() {
  if (!data) return;
  ReloadGameplay();
  if (!Active(data->id)) SetActive(data->id);
}

void ShopItemView::Buy() {
  if (!data) return;
  // The balance may have changed since Refresh chose this action, so it is read and tested again.
  // The same reading serves the subtraction: 150 coins and a price of 100 leave 50.
  const int coins = Coins();
  if (data->price >= coins || data->price <= 0) return;
  if (Profile* profile = KELU_NEED(Profile)) profile->SetCoinAmount(coins - data->price, CoinSource::ShopPurchase);
  PlaySound("coin_spend");
  ReloadGameplay();
  Collect(data->id);
}

void ShopItemView::WatchAd() {
  if (!data) return;
  eng::Ref<ShopItemView> self(this);
  // Remembered now, so the reward goes to the item the video was asked for even if `data` changes
  // meanwhile.
  const ShopItemData* item = data;
  // The answer may come after the cell is gone, or shows another item.
  Ads::RewardedVideoCallback done = [self, item](RewardedVideoState state) {
    if (ShopItemView* view = self.get()) view->OnVideoEnded(item, state);
  };
  if (videoRequest) {
    videoRequest(VIDEO_PLACE, std::move(done));
  } else if (Ads* ads = KELU_NEED(Ads)) {
    ads->ShowRewardedVideo(VIDEO_PLACE, std::move(done));
  }
}

void ShopItemView::OnVideoEnded(const ShopItemData* item, RewardedVideoState state) {
  // Any other outcome grants nothing and leaves the cell as it was.
  if (state != RewardedVideoState::Watched || !item) return;
  const bool skin = typeid(*item) == typeid(CharacterSkin);
  LogEvent((skin ? "character_unlock_by_ad_" : "theme_unlock_by_ad_") + item->id);
  ReloadGameplay();
  Collect(item->id);
  // Redraws whatever item the cell shows now, which need not be the one just collected.
  Refresh();
}

// Without a subclass every item counts as owned and selected, so Refresh offers no action.
bool ShopItemView::Owned(const std::string&) const { return true; }
bool ShopItemView::Active(const std::string&) const { return true; }
void ShopItemView::SetActive(const std::string&) {}
void ShopItemView::Collect(const std::string&) {}

void ShopItemView::LogEvent(const std::string& name) {
  if (Analytics* analytics = KELU_NEED(Analytics)) analytics->LogEvent(name);
}

void ShopItemView::PlaySound(const std::string& key) {
  if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX(key);
}

void ShopItemView::ReloadGameplay() {
  // The level behind the shop has not been played yet, so a fruit picked for it is still the one
  // to play: the rebuild takes it again, unless the action that follows picks another.
  Profile* profile = KELU_NEED(Profile);
  const AssetManager* assets = AssetManager::Exists() ? AssetManager::Instance() : nullptr;
  const Gameplay* level = Gameplay::Instance();
  // A fruit already chosen is left alone, and a missing level counts as not being played.
  if (profile && assets && profile->FruitName().empty() && !(level && level->Playing()))
    profile->SetFruitName(assets->PickedFruitOfLastBuild());
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->ReloadScene(SceneID::Gameplay);
}

}  // namespace Kelu
