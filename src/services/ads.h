#pragma once
// The ad manager: interstitials and rewarded videos under capping rules.
#include "core/singleton.h"

namespace Kelu {

class Ads : public Singleton<Ads> {
 public:
  // False while a level is being played: no interstitial may interrupt it.
  bool InterstitialAllowed = true;
};

}  // namespace Kelu
