#pragma once
// Sort and sweep over the bounding boxes of one step. The sweep runs along the axis on which the
// boxes are spread widest, so a tall column of rings splits as well as a flat field. Boxes added
// in the order of the last sweep are only re-sorted where some moved past others, which for a
// column of still rings and a few moving volumes is one pass.
#include <cstdint>
#include <vector>

#include "platform/physics/shape.h"

namespace eng {

class BroadPhase {
 public:
  // inLastOrder: the boxes will come in the order the last sweep left them (see indexAt).
  void clear(bool inLastOrder = false) {
    entries_.clear();
    inLastOrder_ = inLastOrder;
  }
  void add(const Aabb& box, uint32_t index) { entries_.push_back(Entry{box, index}); }
  int size() const { return static_cast<int>(entries_.size()); }
  // After forEachPair: the index of the k-th box in sweep order.
  uint32_t indexAt(int k) const { return entries_[static_cast<std::size_t>(k)].index; }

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
  void insertionSort();

  std::vector<Entry> entries_;
  std::vector<uint64_t> keys_;  // scratch of the sort, kept for its capacity
  std::vector<Entry> sorted_;
  int axis_ = 1;
  bool inLastOrder_ = false;
};

}  // namespace eng
