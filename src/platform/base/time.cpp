#include "platform/base/time.h"

namespace eng {

void Time::beginFrame(float unscaledDt) {
  if (unscaledDt < 0.f) unscaledDt = 0.f;
  unscaledDeltaTime_ = unscaledDt;
  unscaledTime_ += unscaledDt;
  const float clamped = unscaledDt > kMaximumDeltaTime ? kMaximumDeltaTime : unscaledDt;
  deltaTime_ = clamped * timeScale_;
  time_ += deltaTime_;
  // Exponential average of the scaled frame time; the first frame seeds it so that a fixed-step
  // run sees a constant value.
  smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ + (deltaTime_ - smoothDeltaTime_) * 0.2f;
  ++frameCount_;
}

}  // namespace eng
