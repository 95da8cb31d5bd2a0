/*
 * Keeps recent frame durations in a ring that overwrites its oldest entry once full.
 */
#include "dev/frame_times.h"

#include <algorithm>
#include <cmath>

namespace Kelu {

void FrameTimes::Add(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.f) return;
  ring_[next_] = seconds;
  next_ = (next_ + 1) % kCapacity;
  count_ = std::min(count_ + 1, kCapacity);
}

float FrameTimes::Fps() const {
  // Frames over total time, not a mean of rates: 10 ms and 30 ms give 2 / 0.04 = 50.
  double sum = 0.0;
  for (std::size_t i = 0; i < count_; ++i) sum += ring_[i];
  return sum > 0.0 ? static_cast<float>(static_cast<double>(count_) / sum) : 0.f;
}

float FrameTimes::Percentile(float fraction) const {
  if (count_ == 0) return 0.f;
  // nth_element reorders its input, so it works on a copy. With 240 frames, 0.99 gives rank 238,
  // index 237.
  std::copy_n(ring_.begin(), count_, scratch_.begin());
  // Nearest rank: the smallest duration with at least `fraction` of the frames at or below it.
  const float f = std::clamp(fraction, 0.f, 1.f);
  const auto rank = static_cast<std::size_t>(std::ceil(f * static_cast<float>(count_)));
  const std::size_t k = rank == 0 ? 0 : rank - 1;
  std::nth_element(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(k),
                   scratch_.begin() + static_cast<std::ptrdiff_t>(count_));
  return scratch_[k];
}

}  // namespace Kelu
