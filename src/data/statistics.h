#pragma once
// Counters kept in the preferences store: won levels and whether the rating request was shown.
#include <cstdint>

#include "core/singleton.h"

namespace Kelu {

class Statistics : public Singleton<Statistics> {
 public:
  static constexpr const char* RATING_REQUEST_SHOWN = "RatingRequestShown";
  static constexpr const char* PLAY_COUNT = "PlayCount";

  int32_t PlayCount() const { return playCount; }
  void SetPlayCount(int32_t value);
  bool RatingRequestShown() const { return ratingRequestShown; }
  void SetRatingRequestShown(bool shown);

  void awake() override;

 private:
  bool ratingRequestShown = false;
  int32_t playCount = 0;
};

}  // namespace Kelu
