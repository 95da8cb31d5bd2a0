/*
 * Appends each frame's figures to plain lists and picks ranked values out of copies of them, so
 * the lists stay in frame order.
 */
#include "platform/host/common/frame_record.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace eng {
namespace {

template <typename T>
double nearestRank(std::vector<T> values, double p) {
  if (values.empty()) return 0.0;
  // Adding 0.5 before the cast rounds to the nearest index: for 10 values and p = 0.95, 0.95 * 9 +
  // 0.5 = 9.05 gives index 9, the largest.
  const std::size_t index =
      std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
  return static_cast<double>(values[index]);
}

}  // namespace

void FrameRecord::reserve(long frames, bool drawn) {
  // A limit of 0 or less reserves nothing; the cap is 65536 entries.
  const auto n = static_cast<std::size_t>(std::clamp<long>(frames, 0, 1L << 16));
  frameMicros.reserve(n);
  if (!drawn) return;
  drawCalls.reserve(n);
  triangles.reserve(n);
}

void FrameRecord::add(float micros, const FrameStats* drawn) {
  frameMicros.push_back(micros);
  if (!drawn) return;
  drawCalls.push_back(drawn->drawCalls);
  // Capped before narrowing, so a count above the 32-bit range stays at the maximum instead of
  // wrapping.
  triangles.push_back(static_cast<int32_t>(std::min<int64_t>(drawn->triangles, INT32_MAX)));
}

double FrameRecord::percentile(const std::vector<float>& values, double p) { return nearestRank(values, p); }
double FrameRecord::percentile(const std::vector<int32_t>& values, double p) { return nearestRank(values, p); }

double FrameRecord::slowestFrameMicros() const {
  return frameMicros.empty() ? 0.0 : *std::max_element(frameMicros.begin(), frameMicros.end());
}

}  // namespace eng
