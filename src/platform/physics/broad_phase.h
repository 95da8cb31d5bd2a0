#pragma once
// Sort and sweep over the bounding boxes of one step. The sweep runs along the axis on which the
// boxes are spread widest, so a tall column of rings splits as well as a flat field.
#include <cstdint>
#include <vector>

#include "platform/physics/shape.h"

namespace eng {

class BroadPhase {
 public:
  void clear() { entries_.clear(); }
  void add(const Aabb& box, uint32_t index) { entries_.push_back(Entry{box, index}); }
  int size() const { return static_cast<int>(entries_.size()); }

  // Calls f(indexA, indexB) once for every pair of added boxes that overlap.
  template <class F>
  void forEachPair(F&& f) {
    sortAlongWidestAxis();
    const int a = axis_, b = (axis_ + 1) % 3, c = (axis_ + 2) % 3;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Aabb& bi = entries_[i].box;
      const float reach = bi.max[a];
      for (std::size_t j = i + 1; j < n && entries_[j].box.min[a] <= reach; ++j) {
        const Aabb& bj = entries_[j].box;
        if (bi.min[b] <= bj.max[b] && bj.min[b] <= bi.max[b] && bi.min[c] <= bj.max[c] && bj.min[c] <= bi.max[c])
          f(entries_[i].index, entries_[j].index);
      }
    }
  }

  int axis() const { return axis_; }

 private:
  struct Entry {
    Aabb box;
    uint32_t index;
  };
  void sortAlongWidestAxis();

  std::vector<Entry> entries_;
  std::vector<uint64_t> keys_;  // scratch of the sort, kept for its capacity
  std::vector<Entry> sorted_;
  int axis_ = 1;
};

}  // namespace eng
