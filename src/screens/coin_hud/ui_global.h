#pragma once
// The coin HUD: an overlay scene kept open for the whole run whose coin panel slides into or out
// of view after one global wish (coin info shown or not). Other screens set the wish through the
// static calls, which also request the HUD the first time; the wish then holds until the HUD
// exists and applies it. The number follows the profile's balance through the event bus, so it
// changes on a frame after the balance did.
#include <glm/vec2.hpp>

#include "platform/scene/entity.h"
#include "screens/scene.h"

namespace eng {
class RectNode;
class Text;
}  // namespace eng

namespace Kelu {

class UIGlobal : public Scene {
 public:
  // Anchored positions of the coin panel.
  static constexpr glm::vec2 COIN_SHOWN_POSITION{0.f, 0.f};
  static constexpr glm::vec2 COIN_HIDDEN_POSITION{0.f, 150.f};
  static constexpr glm::vec2 COIN_CREATED_POSITION{0.f, 100.f};
  static constexpr float COIN_SLIDE_DURATION = 0.3f;
  // The HUD has no entrance or exit of its own; it only lets the panel settle.
  static constexpr float ANIMATION_WAIT = 0.3f;

  // Editor references, set by BuildGlobalUIScene (global_ui_scene_builder.cpp).
  eng::Ref<eng::Text> coinText;
  eng::Ref<eng::Text> coinTextShadow;     // always holds the same string as coinText
  eng::Ref<eng::RectNode> coinTransform;  // the sliding panel
  eng::Ref<eng::RectNode> coinImage;

  // Requests the HUD once (an additive open of GlobalUI).
  static void CheckInit();
  static void ShowCoinInfo();
  static void Show() { ShowCoinInfo(); }
  static void HideCoinInfo();
  static void Hide() { HideCoinInfo(); }
  // Writes n into both texts of the live HUD; nothing without one.
  static void ShowCointAmount(int n);

  // Class-wide state of this run.
  static bool Initialized();
  static bool CoinInfoWished();
  static UIGlobal* Instance();
  static eng::RectNode* CoinRT();

  bool CoinInfoVisible() const { return coinInfoVisible; }
  bool AnimatingCoinInfo() const { return animatingCoinInfo; }

  void AnimateIn() override;
  void AnimateOut() override;
  // An overlay has no back action of its own: the key goes to the scene right under it. At the
  // first start the HUD opens after the home screen, so the key would otherwise stop here.
  void OnBackButtonPressed() override;

  void OnCoinAmountChanged(void* data);
  void OnProfileReloaded(void* data);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void Refresh();
  void SetNumber(int n);
  void Slide(glm::vec2 to);

  bool coinInfoVisible = false;
  bool animatingCoinInfo = false;
};

}  // namespace Kelu
