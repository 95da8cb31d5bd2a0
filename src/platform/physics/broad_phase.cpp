#include "platform/physics/broad_phase.h"

#include <algorithm>

namespace eng {

void BroadPhase::sortAlongWidestAxis() {
  if (entries_.size() < 2) return;
  // Variance of the box centres per axis, in double so that large coordinates do not cancel.
  double sum[3] = {0, 0, 0}, sum2[3] = {0, 0, 0};
  for (const Entry& e : entries_) {
    for (int k = 0; k < 3; ++k) {
      const double c = 0.5 * (double(e.box.min[k]) + double(e.box.max[k]));
      sum[k] += c;
      sum2[k] += c * c;
    }
  }
  const double n = double(entries_.size());
  int best = 0;
  double bestVar = -1.0;
  for (int k = 0; k < 3; ++k) {
    const double var = sum2[k] / n - (sum[k] / n) * (sum[k] / n);
    if (var > bestVar) {
      bestVar = var;
      best = k;
    }
  }
  axis_ = best;
  // Ties broken by index keep the order, and so the pair order, reproducible.
  std::sort(entries_.begin(), entries_.end(), [a = axis_](const Entry& x, const Entry& y) {
    if (x.box.min[a] != y.box.min[a]) return x.box.min[a] < y.box.min[a];
    return x.index < y.index;
  });
}

}  // namespace eng
