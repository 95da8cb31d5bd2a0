#pragma once
// The durations of the last frames in a fixed ring, with their rate and percentiles; nothing is
// allocated after construction.
#include <array>
#include <cstddef>

namespace Kelu {

class FrameTimes {
 public:
  static constexpr std::size_t kCapacity = 240;

  void Add(float seconds);
  std::size_t Count() const { return count_; }
  // Frames per second over the ring; 0 when empty.
  float Fps() const;
  // The duration that `fraction` (0..1) of the kept frames do not exceed; 0 when empty.
  float Percentile(float fraction) const;

 private:
  std::array<float, kCapacity> ring_{};
  mutable std::array<float, kCapacity> scratch_{};
  std::size_t next_ = 0;
  std::size_t count_ = 0;
};

}  // namespace Kelu
