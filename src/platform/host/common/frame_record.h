#pragma once
// What a run measured frame by frame: the game's own time per frame and, where something was
// drawn, the draw calls and triangles of each frame. Hosts append after each frame; the figures
// (median, p95, p99, slowest) are read once the run is over.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

struct FrameStats;

struct FrameRecord {
  std::vector<float> frameMicros;  // float: a long run keeps many
  std::vector<int32_t> drawCalls;  // empty when nothing was drawn
  std::vector<int32_t> triangles;

  // Room for `frames` frames without growing (clamped: a run's limit is often far above what it
  // plays, and a longer run grows the lists outside the time it measures).
  void reserve(long frames, bool drawn);
  void add(float micros, const FrameStats* drawn);

  // The value below which the share `p` (0..1) of the frames lie; 0 for an empty run.
  static double percentile(const std::vector<float>& values, double p);
  static double percentile(const std::vector<int32_t>& values, double p);
  double frameMicrosAt(double p) const { return percentile(frameMicros, p); }
  double slowestFrameMicros() const;
};

}  // namespace eng
