#pragma once
// The tween slots, in chunks that are never moved or freed: a slot stays where it is while a
// callback adds tweens (code that holds a reference to a slot across a callback relies on it),
// and growing costs one allocation per chunk. The first chunks are made up front, enough for the
// most tweens the game runs at once, so that reaching a new peak in play does not allocate.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/tween_slot.h"

namespace eng::detail {

class SlotStore {
 public:
  static constexpr uint32_t kChunk = 64;

  explicit SlotStore(uint32_t reserve) {
    chunks_.reserve(64);
    while (capacity() < reserve) chunks_.push_back(std::make_unique<TweenSlot[]>(kChunk));
  }

  uint32_t size() const { return size_; }
  uint32_t capacity() const { return static_cast<uint32_t>(chunks_.size()) * kChunk; }

  TweenSlot& operator[](uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
  const TweenSlot& operator[](uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }

  // A fresh slot at the end; its index is the old size.
  uint32_t add() {
    if (size_ == capacity()) chunks_.push_back(std::make_unique<TweenSlot[]>(kChunk));
    return size_++;
  }

 private:
  std::vector<std::unique_ptr<TweenSlot[]>> chunks_;
  uint32_t size_ = 0;
};

}  // namespace eng::detail
