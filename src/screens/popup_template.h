#pragma once
// A popup with a close operation, bound to its close button in the screen's data.
#include "screens/popup.h"

namespace Kelu {

class PopupTemplate : public Popup {
 public:
  void Close();
};

}  // namespace Kelu
