#pragma once
// Confirms leaving the game. Leaving asks the platform to quit, which lets every component finish
// (the profile writes a change still pending); staying, or the back key, only closes the popup.
#include "screens/popup.h"

namespace Kelu {

class UIExit : public Popup {
 public:
  UIExit() { aliveAfterClose = true; }

  void OnBackButtonPressed() override { Back(); }

  // Button handlers: keep playing, or leave.
  void Back();
  void Exit();
};

}  // namespace Kelu
