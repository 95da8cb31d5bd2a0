/*
 * Decides once, from the median of a window of frame times, whether multisampling stays on.
 */
#include "platform/host/web/msaa_choice.h"

#include <algorithm>

namespace eng::web {

bool MsaaChoice::frame(double seconds) {
  if (fixed_ >= 0 || settled_) return false;
  if (skip_ > 0) {
    --skip_;
    return false;
  }
  times_[count_++] = seconds;
  if (count_ < kWindow) return false;
  std::nth_element(times_.begin(), times_.begin() + kWindow / 2, times_.end());
  const double median = times_[kWindow / 2];
  settled_ = true;
  // The budget is about 22.2 ms: a median of 20 ms keeps multisampling, 25 ms turns it off.
  if (median <= kBudgetSeconds) return false;
  samples_ = 0;
  return true;
}

}  // namespace eng::web
