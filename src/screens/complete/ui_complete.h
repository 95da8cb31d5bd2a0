#pragma once
// The level-complete screen. Each won level fills one row of a three-row fruit box worth the
// level's cut layers; the third row lets the player sell the box for the rows' sum, multiplied
// after a rewarded video. Then the unlock page may offer a newly affordable skin or a newly
// reached fruit, the screen closes, an interstitial is asked for and the gameplay scene is
// rebuilt behind the loading shield for the next level.
//
// Timeline of one showing (the box not full before it): 0 Init + AnimateIn (0.5 s); 0.5 s the
// request ends and the side fruits fly in; the row's cells appear from 1.5 s to 3.3 s; 3.5 s the
// row is stored and Next() runs. A full box waits instead for Sell, then X3 or NoThank; the coins
// are credited 3 s after that choice.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include <glm/ext/vector_int2.hpp>

#include "data/coin_ledger.h"
#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "screens/complete/backdrop_dim.h"
#include "screens/complete/mini_xpromo_view.h"
#include "screens/scene.h"
#include "services/ads.h"

namespace eng {
class Button;
class Graphic;
class Group;
class Object;
class RectNode;
class Text;
class UiImage;
}  // namespace eng

namespace Kelu {

class ShopItemData;

// The screen's ad requests. Unset members go to the ad manager; a test may answer them itself.
struct CompleteAds {
  std::function<void(const std::string& place, Ads::RewardedVideoCallback callback)> rewardedVideo;
  std::function<void()> interstitial;

  void ShowRewardedVideo(const std::string& place, Ads::RewardedVideoCallback callback) const;
  void ShowInterstitial() const;
};

// The page that offers one item after the box step.
class UnlockItem : public eng::Component {
 public:
  static constexpr int IMAGE_BOX = 256;
  static constexpr float SHINE_TURN = 3.f;

  // Editor references, set by BuildCompleteScene (complete_scene_builder.cpp).
  eng::Ref<eng::UiImage> itemImage;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Text> title;
  eng::Ref<eng::RectNode> shine;
  eng::Ref<eng::Text> buttonText;
  eng::Ref<eng::Group> group;
  // The offered item: a CharacterSkin or a FruitItem of the shop catalogue; null when none.
  const ShopItemData* item = nullptr;
  // Shared with the screen that owns the page.
  const CompleteAds* ads = nullptr;

  // The size an item picture of w x h pixels gets inside the IMAGE_BOX square, aspect kept, in
  // truncating integer arithmetic.
  static glm::ivec2 FitSize(int w, int h);

  // What the page offers a player with `coins` at `level`: a skin the coins buy, else the fruit
  // of the level; null for nothing.
  static const ShopItemData* Offer(int coins, int level);
  // Starts painting the picture of that offer, so that the page's first frame only places it.
  static void PaintOfferAhead(int coins, int level);

  // Offers the next item; false (and the screen closes) when there is none.
  bool Show();
  // Button handlers: take the item, or decline it.
  void Unlock();
  void Next();
  void AnimateOut(float duration);
};

class UIComplete : public Scene {
 public:
  // The main panel's height when the promotion tile shows under it.
  static constexpr float PROMO_PANEL_Y = -435.f;
  static constexpr float BOX_SHINE_TURN = 4.f;
  static constexpr float COIN_SHINE_TURN = 4.f;
  static constexpr float COLLECT_DELAY = 3.f;  // from Collect to the row being stored
  static constexpr float COUNTER_DELAY = 1.f;  // from Collect to the row's first cell
  static constexpr float COUNTER_DURATION = 1.8f;
  static constexpr float COIN_COUNTER_DURATION = 0.8f;
  static constexpr float CREDIT_DELAY = 3.f;  // from the reward choice to the coins being credited
  static constexpr float COIN_BURST_RADIUS = 400.f;
  static constexpr float COIN_HOLD = 0.5f;

  // Editor references, set by BuildCompleteScene (complete_scene_builder.cpp).
  eng::Ref<eng::Text> levelText;
  eng::Ref<eng::RectNode> completeRT;
  eng::Ref<MiniXPromoView> miniXPromoView;  // the promotion tile
  std::vector<eng::Ref<eng::UiImage>> left, right;
  std::vector<eng::Ref<eng::UiImage>> top, mid, bot;
  eng::Ref<eng::Button> sellButton, nextButton, x3Button;
  eng::Ref<BackdropDim> background;
  eng::Ref<eng::Text> scoreText, bestText;
  eng::Ref<eng::Group> box;
  eng::Ref<eng::RectNode> coinGroup;
  eng::Ref<eng::Text> earnCoinText;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Text> xText;
  std::vector<eng::Ref<eng::RectNode>> coins;
  eng::Ref<eng::RectNode> coinPoint;
  eng::Ref<eng::Object> collectPage;
  eng::Ref<UnlockItem> unlockPage;
  eng::Ref<eng::Graphic> boxShine, coinShine;
  float animationTime = 0.5f;

  CompleteAds ads;

  int EarnedCoin() const { return earnedCoin; }

  void Init(const std::any& data) override;
  void AnimateIn() override;
  void AnimateOut() override;

  // Button handlers.
  void Sell();
  void X3();
  void NoThank();

  void Next();

 private:
  void Collect();
  void CollectCoin(int amount, CoinSource source);
  void BurstCoins();

  int earnedCoin = 0;
  // The box rows in fill order: bot, mid, top.
  std::vector<const std::vector<eng::Ref<eng::UiImage>>*> list;
};

}  // namespace Kelu
