/*
 * Reorders the overlay's batches so that those sharing a key can be drawn together without
 * changing what covers what. Each batch gets a bounding box and a step, one above any earlier
 * batch it overlaps with a different key. Batches are then sorted by step and grouped by key, and
 * their indices are copied into one new list that the draws point into. The member vectors are
 * cleared and refilled on every call; keys needs an entry per batch.
 */
#include "platform/render/ui_batch_order.h"

#include <algorithm>

namespace eng {

void UiBatchOrder::build(const UiDrawList& list, const std::vector<uint32_t>& keys, uint32_t from) {
  const auto n = static_cast<uint32_t>(list.batches.size());
  boxes_.clear();
  steps_.clear();
  order_.clear();
  indices_.clear();
  draws_.clear();
  for (uint32_t i = 0; i < n; ++i) {
    const UiBatch& b = list.batches[i];
    // Inside-out start: a batch with no usable index keeps it, overlaps nothing and gets step 0.
    Box box{1e30f, 1e30f, -1e30f, -1e30f};
    for (uint32_t k = std::max(b.firstIndex, from); k < b.firstIndex + b.indexCount && k < list.indices.size(); ++k) {
      const uint32_t v = list.indices[k];
      if (v >= list.vertices.size()) continue;
      const glm::vec2 p = list.vertices[v].position;
      box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
    int step = 0;
    for (uint32_t j = 0; j < i; ++j) {
      const Box& o = boxes_[j];
      // Boxes that merely touch at an edge don't count as overlapping.
      if (o.x0 >= box.x1 || box.x0 >= o.x1 || o.y0 >= box.y1 || box.y0 >= o.y1) continue;
      // Keys 1, 2, 1 with only the second over the first give steps 0, 1, 0: two draws instead of
      // three.
      step = std::max(step, steps_[j] + (keys[j] == keys[i] ? 0 : 1));
    }
    boxes_.push_back(box);
    steps_.push_back(step);
    order_.push_back(i);
  }
  // Canvas order within a step (std::sort with the index as a tie-break: a stable sort allocates).
  std::sort(order_.begin(), order_.end(),
            [&](uint32_t a, uint32_t b) { return steps_[a] != steps_[b] ? steps_[a] < steps_[b] : a < b; });
  // Within a step, gather each texture's batches behind its first one, keeping canvas order.
  for (std::size_t s = 0; s < order_.size();) {
    std::size_t e = s;
    while (e < order_.size() && steps_[order_[e]] == steps_[order_[s]]) ++e;
    for (std::size_t i = s; i < e; ++i) {
      const uint32_t b = order_[i];
      if (b == UINT32_MAX) continue;
      UiDraw draw{keys[b], b, static_cast<uint32_t>(indices_.size()), 0};
      for (std::size_t j = i; j < e; ++j) {
        const uint32_t c = order_[j];
        if (c == UINT32_MAX || keys[c] != keys[b]) continue;
        const UiBatch& batch = list.batches[c];
        const uint32_t first = std::max(batch.firstIndex, from), end = batch.firstIndex + batch.indexCount;
        if (first < end && end <= list.indices.size())
          indices_.insert(indices_.end(), list.indices.begin() + first, list.indices.begin() + end);
        // Marks the batch as taken, so the outer loop skips it.
        if (j != i) order_[j] = UINT32_MAX;
      }
      draw.indexCount = static_cast<uint32_t>(indices_.size()) - draw.firstIndex;
      if (draw.indexCount > 0) {
        // A step may end with the texture the next one starts with: one call for both.
        if (!draws_.empty() && draws_.back().key == draw.key &&
            draws_.back().firstIndex + draws_.back().indexCount == draw.firstIndex)
          draws_.back().indexCount += draw.indexCount;
        else
          draws_.push_back(draw);
      }
    }
    s = e;
  }
}

}  // namespace eng
