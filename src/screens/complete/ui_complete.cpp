/*
 * Drives the screen after a won level, from filling in its texts to reloading the gameplay. Init
 * draws the rows already stored in the profile, AnimateIn leads into Collect, and Collect animates
 * the new row and stores it. The first two rows go straight on to Next; the third waits for Sell,
 * then X3 or NoThank, whose CollectCoin credits the coins before calling Next. Next opens the
 * unlock page, which closes the scene when there is no offer or once Unlock has run. The profile's
 * list of rows ties the steps together: its length before the new row is added picks both the
 * shelf and the path.
 */
#include "screens/complete/ui_complete.h"

#include <cmath>
#include <initializer_list>
#include <memory>

#include "core/need.h"
#include "core/saturating.h"
#include "data/config.h"
#include "data/profile.h"
#include "data/shop_manager.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/group.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/coin_hud/ui_global.h"
#include "screens/scene_manager.h"
#include "services/analytics.h"
#include "services/sound_manager.h"

namespace Kelu {
namespace {

void SetActive(eng::Object* o, bool on) {
  if (o) o->setActive(on);
}
template <class T>
void SetActive(const eng::Ref<T>& r, bool on) {
  if (T* t = r.get()) t->gameObject().setActive(on);
}
void SetActive(const eng::Ref<eng::Object>& r, bool on) { SetActive(r.get(), on); }

void SetText(const eng::Ref<eng::Text>& text, std::string s) {
  if (eng::Text* t = text.get()) t->setText(std::move(s));
}

void SetScale(eng::Component* c, float s) {
  if (c) c->transform().setLocalScale(glm::vec3(s));
}

// A missing node yields an empty Tween, so callers can chain settings without a test. Steps that
// must follow regardless, as in AnimateIn and AnimateOut, check the node themselves.
eng::Tween ScaleTo(eng::Component* c, float to, float duration, eng::Ease ease) {
  if (!c) return {};
  return eng::Tweens::scale(c->transform(), to, duration).setEase(ease);
}

eng::Tween Fade(eng::Graphic* image, float to, float duration) {
  if (!image) return {};
  return eng::Tweens::fade(*image, to, duration);
}

eng::Tween Fade(eng::Group* group, float to, float duration) {
  if (!group) return {};
  return eng::Tweens::fade(*group, to, duration);
}

eng::Tween MoveX(eng::RectNode* rt, float to, float duration) {
  if (!rt) return {};
  return eng::Tweens::anchorMoveX(*rt, to, duration);
}

eng::Tween MoveY(eng::RectNode* rt, float to, float duration) {
  if (!rt) return {};
  return eng::Tweens::anchorMoveY(*rt, to, duration);
}

eng::Tween Move(eng::RectNode* rt, glm::vec2 to, float duration) {
  if (!rt) return {};
  return eng::Tweens::anchorMove(*rt, to, duration);
}

// An endless linear turn about the local z axis.
void Spin(eng::Component* c, float secondsPerTurn) {
  if (!c) return;
  // Each loop adds a full turn, so a restart begins at the angle where the last one ended, and the
  // linear ease keeps the speed even across the join.
  eng::Tweens::rotateAdd(c->transform(), {0.f, 0.f, 360.f}, secondsPerTurn)
      .setLoops(-1, eng::LoopType::Restart)
      .setEase(eng::Ease::Linear);
}

float RandomRange(float min, float max) { return eng::Runtime::current().random().range(min, max); }

// Null when there is no gameplay or no fruit asset; Init passes that on to the images as it is.
std::shared_ptr<eng::Sprite> LevelFruitSprite() {
  const Gameplay* gameplay = Gameplay::Instance();
  return gameplay && gameplay->FruitAsset() ? gameplay->FruitAsset()->sprite : nullptr;
}

void PlaySound(const std::string& key) {
  if (SoundManager* sound = KELU_NEED(SoundManager)) sound->PlaySFX(key);
}

}  // namespace

// ---- Ad requests ------------------------------------------------------------------------------

void CompleteAds::ShowRewardedVideo(const std::string& place, Ads::RewardedVideoCallback callback) const {
  // A handler set on this object takes the request, and the Ads service is looked up just when
  // there is none. ShowInterstitial follows the same order.
  if (rewardedVideo)
    rewardedVideo(place, std::move(callback));
  else if (Ads* manager = KELU_NEED(Ads))
    manager->ShowRewardedVideo(place, std::move(callback));
}

void CompleteAds::ShowInterstitial() const {
  if (interstitial)
    interstitial();
  else if (Ads* manager = KELU_NEED(Ads))
    manager->ShowInterstitial();
}

// ---- UIComplete -------------------------------------------------------------------------------

void UIComplete::Init(const std::any&) {
  UIGlobal::ShowCoinInfo();
  if (UnlockItem* page = unlockPage.get()) {
    // The page borrows a pointer to this screen's own member, so it must not use it after the
    // screen is destroyed.
    page->ads = &ads;
    page->gameObject().setActive(false);
  }

  Profile* profile = KELU_NEED(Profile);
  const Gameplay* gameplay = Gameplay::Instance();
  // The win state has already moved the level counter on.
  SetText(levelText, "LEVEL " + std::to_string((profile ? profile->Level() : 1) - 1));
  SetText(scoreText, std::to_string(gameplay ? gameplay->Score() : 0));
  SetText(bestText, std::to_string(profile ? profile->BestScore() : 0));

  SetActive(sellButton, false);
  SetActive(nextButton, false);
  SetScale(coinGroup.get(), 0.f);
  SetActive(coinGroup, false);
  SetActive(x3Button, false);

  // One coin per layer of the level. Collect adds this to the price and stores it with the row,
  // and CollectCoin starts its counter from it.
  earnedCoin = gameplay ? gameplay->LayerCount() : 0;

  if (miniXPromoView && miniXPromoView->Play()) {
    if (eng::RectNode* panel = completeRT.get())
      panel->setAnchoredPosition({panel->anchoredPosition().x, PROMO_PANEL_Y});
  } else {
    SetActive(miniXPromoView, false);
  }

  std::vector<FruitStack>* stacks = profile ? profile->Stacks() : nullptr;
  // A full box that was never sold is thrown away.
  if (stacks && stacks->size() > 2) {
    // Three rows are found here when the box was filled but the screen ended before CollectCoin
    // cleared them. Emptying the list also brings the row index in Collect back to 0, within the
    // three shelves.
    stacks->clear();
    profile->RequestSave();
  }

  const std::shared_ptr<eng::Sprite> fruit = LevelFruitSprite();
  for (auto* side : {&left, &right})
    for (const auto& image : *side)
      if (image) image->setSprite(fruit);

  // The order matters: index 0 is the bottom shelf and matches the first stored row. Init appends
  // to the list, so it expects to find it empty.
  list.push_back(&bot);
  list.push_back(&mid);
  list.push_back(&top);
  const std::size_t pairs = stacks ? stacks->size() : 0;
  AssetManager* assets = KELU_NEED(AssetManager);
  for (std::size_t r = 0; r < list.size(); ++r) {
    // Shelves without a stored row get this level's fruit but stay hidden. With one row stored,
    // the bottom shelf shows that row's fruit, while the middle one is ready for Collect to reveal
    // cell by cell. A stored fruit that can't be found falls back to this level's fruit.
    std::shared_ptr<eng::Sprite> sprite = fruit;
    if (r < pairs && assets)
      if (auto stored = assets->GetFruit((*stacks)[r].fruit); stored && stored->sprite) sprite = stored->sprite;
    for (const auto& cell : *list[r]) {
      if (!cell) continue;
      cell->gameObject().setActive(r < pairs);
      cell->setSprite(sprite);
    }
  }
  SetText(priceText, std::to_string(profile ? profile->StackCoin() : 0));

  // The unlock page opens after the row is stored, unless a full box is sold first.
  if (profile) UnlockItem::PaintOfferAhead(profile->CoinAmount(), profile->Level());

  Spin(boxShine.get(), BOX_SHINE_TURN);
  const Config* config = KELU_NEED(Config);
  SetText(xText, "GET X" + std::to_string(config ? config->RewardMultiplier : 1));
}

void UIComplete::AnimateIn() {
  for (eng::Component* c : std::initializer_list<eng::Component*>{levelText.get(), scoreText.get(), box.get()})
    SetScale(c, 0.f);
  if (box) box->setAlpha(0.f);
  Fade(background.get(), 0.5f, animationTime * 0.5f);
  ScaleTo(levelText.get(), 1.f, animationTime, eng::Ease::OutBack);
  ScaleTo(scoreText.get(), 1.f, animationTime, eng::Ease::OutBack);
  ScaleTo(box.get(), 1.f, animationTime, eng::Ease::OutBack);
  // The manager hears that the entrance is over before Collect starts the row animation and its
  // timers.
  auto entered = [this] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedIn(this);
    Collect();
  };
  // The fade of the box carries the continuation, so without a box it has to be called directly or
  // the screen would never reach Collect.
  if (!box) {
    entered();
    return;
  }
  Fade(box.get(), 1.f, animationTime).onComplete(entered);
}

void UIComplete::AnimateOut() {
  // This captures nothing, so it can still run when the screen that started it no longer exists.
  auto reload = [] {
    SceneManager* scenes = KELU_NEED(SceneManager);
    if (!scenes) return;
    // The next level is built behind the shield; the rebuilt gameplay takes it down.
    scenes->ShowLoading(false, 1.f, [] {
      if (SceneManager* manager = KELU_NEED(SceneManager)) manager->ReloadScene(SceneID::Gameplay);
    });
  };
  Fade(background.get(), 0.f, animationTime);
  ScaleTo(levelText.get(), 0.f, animationTime, eng::Ease::InBack);
  ScaleTo(scoreText.get(), 0.f, animationTime, eng::Ease::InBack);
  ScaleTo(box.get(), 0.f, animationTime, eng::Ease::InBack);
  if (UnlockItem* page = unlockPage.get()) page->AnimateOut(animationTime);
  if (!box) {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedOut(this);
    reload();
    return;
  }
  // The screen may be gone once the manager has it back, so nothing after that reads `this`.
  Fade(box.get(), 0.f, animationTime).onComplete([this, reload] {
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->OnSceneAnimatedOut(this);
    reload();
  });
}

void UIComplete::Collect() {
  Profile* profile = KELU_NEED(Profile);
  const std::vector<FruitStack>* stacks = profile ? profile->Stacks() : nullptr;
  // The number of rows stored before this win is also the index of the shelf to fill: 0 for the
  // bottom, 2 for the top. It is captured by value below, so adding the new row later doesn't
  // change the decision.
  const int row = stacks ? static_cast<int>(stacks->size()) : 0;

  // The side fruits drop into the box, each a little after the one before.
  auto flyIn = [](const std::vector<eng::Ref<eng::UiImage>>& images, float minTime, float maxTime) {
    for (std::size_t i = 0; i < images.size(); ++i) {
      eng::UiImage* image = images[i].get();
      if (!image) continue;
      image->gameObject().setActive(true);
      eng::RectNode* rt = &image->rectNode();
      const float delay = static_cast<float>(i) * 0.1f;
      // The two axes run for separate random times, which gives each fruit its own path. Hiding
      // hangs on the vertical move alone, so a fruit disappears on reaching height 0 even if its
      // sideways move would last longer.
      MoveX(rt, 0.f, RandomRange(minTime, maxTime)).setDelay(delay);
      MoveY(rt, 0.f, RandomRange(minTime, maxTime)).setEase(eng::Ease::InQuad).setDelay(delay).onComplete([image] {
        image->gameObject().setActive(false);
      });
    }
  };
  flyIn(left, 0.8f, 1.2f);
  flyIn(right, 1.f, 1.5f);

  // This guards the shelf lookup, as a row count of three or more has no shelf to fill.
  if (row >= 0 && static_cast<std::size_t>(row) < list.size()) {
    const std::vector<eng::Ref<eng::UiImage>>* cells = list[static_cast<std::size_t>(row)];
    const int n = static_cast<int>(cells->size());
    eng::Tweens::value(0.f, static_cast<float>(n), COUNTER_DURATION,
                       [this, cells, n](float v) {
                         // The value runs from 0 to n, so with four cells 2.5 reveals cell 2. At
                         // the very end it equals n, one past the last cell, hence the test below.
                         const int shown = static_cast<int>(std::floor(v));
                         if (shown < n)
                           if (eng::UiImage* cell = (*cells)[static_cast<std::size_t>(shown)].get())
                             cell->gameObject().setActive(true);
                         const Profile* p = KELU_NEED(Profile);
                         const double from = p ? p->StackCoin() : 0;
                         // The share of the row filled so far scales the new coins: with 50 stored
                         // and 30 earned, a value of 2 out of 4 shows 50 + 30 * 0.5 = 65. An empty
                         // shelf counts as complete, which avoids dividing by zero.
                         const double t = n > 0 ? static_cast<double>(v) / n : 1.0;
                         SetText(priceText, std::to_string(SaturatingInt(std::ceil(from + earnedCoin * t))));
                       })
        .setDelay(COUNTER_DELAY)
        .setTarget(this);
  }

  eng::Tweens::delayedCall(
      COLLECT_DELAY,
      [this, row] {
        // Rows 0 and 1 leave the box unfinished, so the screen moves on. Row 2 fills it, and the
        // screen then waits for the sell button.
        if (row < 2) {
          Next();
        } else {
          PlaySound("box_complete");
          SetActive(sellButton, true);
          SetActive(nextButton, false);
        }
        Profile* p = KELU_NEED(Profile);
        const Gameplay* gameplay = Gameplay::Instance();
        if (std::vector<FruitStack>* rows = p ? p->Stacks() : nullptr) {
          const auto& fruit = gameplay ? gameplay->FruitAsset() : nullptr;
          // The fruit is stored by name because Init looks it up by that name when it draws the
          // shelves on a later win.
          rows->push_back(FruitStack{fruit ? fruit->name : std::string(), earnedCoin});
          p->RequestSave();
        }
      },
      true)
      .setTarget(this);
}

// Swaps the box for the coin reward without touching the balance. The rows stay in the profile
// until CollectCoin pays for them, since X3 and NoThank both read their value from there.
void UIComplete::Sell() {
  SetActive(sellButton, false);
  SetActive(nextButton, true);
  SetActive(x3Button, true);
  ScaleTo(box.get(), 0.f, animationTime, eng::Ease::OutBack);
  Spin(coinShine.get(), COIN_SHINE_TURN);
  SetActive(coinGroup, true);
  ScaleTo(coinGroup.get(), 1.f, animationTime, eng::kDefaultEase);
  const Profile* profile = KELU_NEED(Profile);
  SetText(earnCoinText, "+" + std::to_string(profile ? profile->StackCoin() : 0));
}

void UIComplete::X3() {
  if (Analytics* analytics = KELU_NEED(Analytics)) analytics->LogEvent("reward_mutiple_price");
  // The video can outlast the screen, so the callback goes through a Ref and tests it instead of
  // capturing this.
  eng::Ref<UIComplete> self(this);
  ads.ShowRewardedVideo("complete", [self](RewardedVideoState state) {
    UIComplete* screen = self.get();
    // Anything short of a watched video leaves the offer as it was.
    if (!screen || state != RewardedVideoState::Watched) return;
    // Hidden before paying, so that the same box can't be multiplied twice from this button.
    SetActive(screen->x3Button, false);
    const Profile* profile = KELU_NEED(Profile);
    const Config* config = KELU_NEED(Config);
    // A box worth 120 with a multiplier of 3 pays 360. The multiplication saturates, so a huge
    // product is held at the limit instead of overflowing, and a missing config pays the plain
    // value.
    screen->CollectCoin(SaturatingMultiply(profile ? profile->StackCoin() : 0, config ? config->RewardMultiplier : 1),
                        CoinSource::RewardMultiplied);
  });
}

// Pays the box at its plain value, through the same path as the multiplied reward.
void UIComplete::NoThank() {
  SetActive(x3Button, false);
  const Profile* profile = KELU_NEED(Profile);
  CollectCoin(profile ? profile->StackCoin() : 0, CoinSource::BoxSold);
}

void UIComplete::CollectCoin(int amount, CoinSource source) {
  // The offer is chosen for the balance as it will stand after the credit, because that is what
  // UnlockItem::Show will read. With 200 coins and a reward of 150, the picture prepared is the
  // one for 350.
  if (const Profile* profile = KELU_NEED(Profile))
    UnlockItem::PaintOfferAhead(SaturatingAdd(profile->CoinAmount(), amount), profile->Level());
  SetText(earnCoinText, "+" + std::to_string(amount));
  SetActive(nextButton, false);
  // This counter is display only and leads into the coin burst. The credit runs on its own timer,
  // so the profile doesn't depend on the animation finishing.
  eng::Tweens::value(static_cast<float>(earnedCoin), static_cast<float>(amount), COIN_COUNTER_DURATION,
                     [this](float v) { SetText(earnCoinText, "+" + std::to_string(SaturatingInt(std::floor(v)))); })
      .setTarget(this)
      .onComplete([this] { BurstCoins(); });
  eng::Tweens::delayedCall(
      CREDIT_DELAY,
      [this, amount, source] {
        if (Profile* profile = KELU_NEED(Profile)) {
          // The amount was fixed when CollectCoin was called, so clearing the rows afterwards
          // doesn't affect it. Credit and clearing are followed by one save request; a box left in
          // the list could be paid for again.
          profile->SetCoinAmount(SaturatingAdd(profile->CoinAmount(), amount), source);
          if (std::vector<FruitStack>* stacks = profile->Stacks()) stacks->clear();
          profile->RequestSave();
        }
        PlaySound("coin_collect");
        // This must follow the credit, since the unlock page picks its offer and tests the price
        // against the new balance.
        Next();
      },
      true)
      .setTarget(this);
}

// The coins spring out of the reward, hold a moment, then fly to the coin counter.
void UIComplete::BurstCoins() {
  // Without a target node the coins fly back to the origin they sprang from.
  const glm::vec2 home = coinPoint ? coinPoint->anchoredPosition() : glm::vec2(0.f);
  for (const auto& ref : coins) {
    eng::RectNode* coin = ref.get();
    if (!coin) continue;
    coin->setAnchoredPosition({0.f, 0.f});
    coin->gameObject().setActive(true);
    // A random point within a circle of the burst radius. The three stages are chained through
    // completion callbacks, so each coin starts its hold when its own outward move ends, not with
    // the others.
    const glm::vec2 out = eng::Runtime::current().random().insideUnitCircle() * COIN_BURST_RADIUS;
    Move(coin, out, RandomRange(0.1f, 0.2f)).onComplete([coin, home] {
      eng::Tweens::delayedCall(
          COIN_HOLD,
          [coin, home] {
            Move(coin, home, RandomRange(0.1f, 0.65f)).onComplete([coin] { coin->gameObject().setActive(false); });
          },
          true)
          .setTarget(coin);
    });
  }
}

void UIComplete::Next() {
  UnlockItem* page = unlockPage.get();
  if (!page) {
    // No unlock page authored: the screen just moves on.
    if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::Complete);
    ads.ShowInterstitial();
    return;
  }
  // Show returns false when there is nothing to offer and has then already closed the scene, so
  // the collect page is hidden just when the unlock page takes its place.
  if (page->Show()) SetActive(collectPage, false);
}

// ---- UnlockItem -------------------------------------------------------------------------------

glm::ivec2 UnlockItem::FitSize(int w, int h) {
  // A picture without a usable size gets the full square, which also keeps zero out of the
  // divisions below.
  if (w <= 0 || h <= 0) return {IMAGE_BOX, IMAGE_BOX};
  // The longer side becomes IMAGE_BOX and the other keeps the proportion: 200 by 400 gives half
  // the box in width and all of it in height. The product is taken first because w / h alone would
  // be 0 in integers.
  if (w < h) return {w * IMAGE_BOX / h, IMAGE_BOX};
  return {IMAGE_BOX, h * IMAGE_BOX / w};
}

// A skin the coins can unlock comes before a fruit for the level. The result may be null, which
// callers take as no offer.
const ShopItemData* UnlockItem::Offer(int coins, int level) {
  const ShopManager* shop = KELU_NEED(ShopManager);
  if (!shop) return nullptr;
  if (const CharacterSkin* skin = shop->UnlockableSkin(coins)) return skin;
  return shop->UnlockableFruit(level);
}

// Uses the same choice and the same path as Show, so the early load helps as long as the coins and
// level passed here match those Show reads later.
void UnlockItem::PaintOfferAhead(int coins, int level) {
  // A painted-ahead picture is registered under its path: asking for it starts the painting.
  if (const ShopItemData* offer = Offer(coins, level)) eng::Sprite::load("Sprites/" + offer->image);
}

bool UnlockItem::Show() {
  const Profile* player = KELU_NEED(Profile);
  // Chosen afresh from the profile, as the balance may have changed since the picture was
  // requested. The pointer is kept for Unlock, so the shop's item has to stay alive while the page
  // is open.
  item = Offer(player ? player->CoinAmount() : 0, player ? player->Level() : 1);
  if (!item) {
    Next();
    return false;
  }
  // The item's type decides the page: a skin shows its price, while a fruit hides the price and
  // offers to use it.
  const bool skin = dynamic_cast<const CharacterSkin*>(item) != nullptr;
  SetActive(priceText, skin);
  if (skin) {
    // Offered here once only.
    if (Profile* profile = KELU_NEED(Profile)) profile->MarkShownInComplete(item->id);
    SetText(title, "NEW SLICER");
    SetText(buttonText, "UNLOCK");
    SetText(priceText, std::to_string(item->price));
  } else {
    SetText(title, "NEW FRUIT");
    SetText(buttonText, "USE");
  }
  if (eng::UiImage* image = itemImage.get()) {
    std::shared_ptr<eng::Sprite> sprite = eng::Sprite::load("Sprites/" + item->image);
    // The size has to be read before the sprite is moved into the image below. A sprite that
    // failed to load leaves a square frame.
    const glm::ivec2 size = sprite ? FitSize(sprite->width(), sprite->height()) : glm::ivec2(IMAGE_BOX);
    image->setSprite(std::move(sprite));
    image->rectNode().setSizeDelta(glm::vec2(size));
  }
  gameObject().setActive(true);
  Spin(shine.get(), SHINE_TURN);
  return true;
}

void UnlockItem::Unlock() {
  Profile* profile = KELU_NEED(Profile);
  if (item && profile) {
    // Paying needs a positive price and a balance above it: 100 coins against a price of 80 leaves
    // 20. Either this or the level reached is enough to grant the item, and coins are taken
    // whenever this holds.
    const bool paid = 0 < item->price && item->price < profile->CoinAmount();
    const bool reached = profile->Level() >= item->levelToUnlock;
    if (dynamic_cast<const CharacterSkin*>(item)) {
      // The ownership test keeps a second press from charging again. A new skin is also made the
      // current one, and the fruit branch below works the same way.
      if (!profile->CharacterSkinOwned(item->id) && (paid || reached)) {
        if (paid) profile->SetCoinAmount(profile->CoinAmount() - item->price, CoinSource::CompleteUnlock);
        profile->AddCharacterSkin(item->id);
        profile->SetCharacterSkinName(item->id);
        if (paid)
          if (Analytics* analytics = KELU_NEED(Analytics))
            analytics->LogEvent("unlock_item_at_complete", "item_name", item->id);
      }
    } else if (!profile->FruitOwned(item->id) && (paid || reached)) {
      if (paid) profile->SetCoinAmount(profile->CoinAmount() - item->price, CoinSource::CompleteUnlock);
      profile->AddFruit(item->id);
      profile->SetFruitName(item->id);
    }
  }
  // The page moves on whether or not anything was granted, so a refused unlock can't hold the
  // player here.
  Next();
}

void UnlockItem::Next() {
  if (SceneManager* scenes = KELU_NEED(SceneManager)) scenes->CloseScene(SceneID::Complete);
  // The screen's ad requests are used when Init has linked them, with the Ads service as the
  // fallback for a page used alone.
  if (ads)
    ads->ShowInterstitial();
  else if (Ads* manager = KELU_NEED(Ads))
    manager->ShowInterstitial();
}

void UnlockItem::AnimateOut(float duration) {
  if (eng::Group* g = group.get()) {
    // Input goes off before the fade starts, so a press during the fade can't run Unlock and close
    // the scene a second time.
    g->setInteractable(false);
    Fade(g, 0.f, duration);
  }
}

}  // namespace Kelu
