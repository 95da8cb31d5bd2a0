#include "platform/physics/broad_phase.h"

#include <algorithm>
#include <cstring>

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
  bool ascending = true;  // added in index order, as the world adds them
  for (std::size_t i = 1; i < entries_.size() && ascending; ++i) ascending = entries_[i - 1].index < entries_[i].index;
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
  const bool nearlySorted = inLastOrder_ && best == axis_;
  axis_ = best;
  // Ties broken by index keep the order, and so the pair order, reproducible.
  if (nearlySorted) {
    insertionSort();
    return;
  }
  if (ascending && entries_.size() <= 0xffffffffu) {
    // The same order, sorted as 8-byte keys instead of whole boxes: the start along the axis as
    // an unsigned number that orders like the float (-0 folded into +0, which compare equal),
    // then the position, which orders like the index here.
    keys_.clear();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      const float start = entries_[i].box.min[best] + 0.f;
      uint32_t bits = 0;
      std::memcpy(&bits, &start, sizeof bits);
      bits = (bits & 0x80000000u) ? ~bits : (bits | 0x80000000u);
      keys_.push_back((static_cast<uint64_t>(bits) << 32) | static_cast<uint64_t>(i));
    }
    std::sort(keys_.begin(), keys_.end());
    sorted_.clear();
    for (const uint64_t key : keys_) sorted_.push_back(entries_[static_cast<uint32_t>(key)]);
    entries_.swap(sorted_);
    return;
  }
  std::sort(entries_.begin(), entries_.end(), [a = axis_](const Entry& x, const Entry& y) {
    if (x.box.min[a] != y.box.min[a]) return x.box.min[a] < y.box.min[a];
    return x.index < y.index;
  });
}

// Each box moves back only past the boxes it now starts before: linear when few moved.
void BroadPhase::insertionSort() {
  const int a = axis_;
  auto before = [a](const Entry& x, const Entry& y) {
    if (x.box.min[a] != y.box.min[a]) return x.box.min[a] < y.box.min[a];
    return x.index < y.index;
  };
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    if (!before(entries_[i], entries_[i - 1])) continue;
    const Entry e = entries_[i];
    std::size_t j = i;
    for (; j > 0 && before(e, entries_[j - 1]); --j) entries_[j] = entries_[j - 1];
    entries_[j] = e;
  }
}

}  // namespace eng
