#pragma once
// One cell of a shop: shows one catalogue item and works out from the item and the player's
// profile whether it is locked behind a level, sold for coins, unlocked by a rewarded video,
// selectable or the selected one. A tap runs the one action that state allows. The subclasses
// bind the cell to its kind (slicer skins, fruits) through the four virtual operations.
#include <functional>
#include <string>

#include "data/shop_item_data.h"
#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "services/ads.h"

namespace eng {
class Button;
class Group;
class Object;
class Text;
class UiImage;
}  // namespace eng

namespace Kelu {

class ShopItemView : public eng::Component {
 public:
  // What a tap does in the current state: Select, Buy, WatchAd, or nothing.
  using Action = void (ShopItemView::*)();
  // How the cell asks for a rewarded video. Empty: the ad manager.
  using VideoRequest = std::function<void(const std::string& place, Ads::RewardedVideoCallback callback)>;

  static constexpr const char* VIDEO_PLACE = "SkinShop";
  static constexpr int PICTURE_SIZE = 256;  // the picture's longer side, in canvas units
  static constexpr float USABLE_OPACITY = 1.f;
  static constexpr float DIMMED_OPACITY = 0.5f;

  // Parts of the cell, set by the builder.
  eng::Ref<eng::Button> button;  // the whole cell; its press calls Click()
  eng::Ref<eng::Group> whole;    // the cell's contents, dimmed when the cell cannot be used
  eng::Ref<eng::UiImage> image;
  eng::Ref<eng::Text> priceText;
  eng::Ref<eng::Object> selectButton;
  eng::Ref<eng::Object> selectedIcon;
  eng::Ref<eng::Object> buyButton;
  eng::Ref<eng::Object> adButton;
  eng::Ref<eng::Text> levelText;

  // The item shown; catalogue items outlive every cell.
  const ShopItemData* data = nullptr;
  Action action = nullptr;

  VideoRequest videoRequest;

  void Set(const ShopItemData* item);
  void Click();
  void Refresh();
  void Select();
  void Buy();
  void WatchAd();

  virtual bool Owned(const std::string& itemId) const;
  virtual bool Active(const std::string& itemId) const;
  virtual void SetActive(const std::string& itemId);
  virtual void Collect(const std::string& itemId);

 protected:
  static void LogEvent(const std::string& name);
  static void PlaySound(const std::string& key);
  static void ReloadGameplay();

 private:
  void ShowPicture();
  void OnVideoEnded(const ShopItemData* item, RewardedVideoState state);
};

}  // namespace Kelu
