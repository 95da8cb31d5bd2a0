#pragma once
// Asks the player for a rating of one to five stars. Any rating thanks the player and closes the
// popup a second later; a rating above 3 also opens the game's page in the app store. Every
// opening asks again: the rating controls shown, the thank-you hidden.
#include <string>
#include <vector>

#include "platform/scene/entity.h"
#include "platform/scene/routine.h"
#include "screens/popup.h"

namespace eng {
class Button;
class Object;
}  // namespace eng

namespace Kelu {

class UIRate : public Popup {
 public:
  UIRate() { aliveAfterClose = true; }

  // Editor references, set by BuildRateScene (rate_scene_builder.cpp).
  eng::Ref<eng::Button> thankButton;           // shown once the player has rated
  std::vector<eng::Ref<eng::Object>> buttons;  // shown while asking; the first three are switched

  // The store's details page of this game.
  static std::string StorePageUrl();

  void onEnable() override;
  void OnBackButtonPressed() override { Close(); }

  // Bound to the star controls, each with its number of stars.
  void Rate(int count);
  void Close();

 private:
  void ShowAsking(bool asking);
  eng::Routine CloseAfter(float seconds);
};

}  // namespace Kelu
