#pragma once
// Fewer draw calls for the overlay: batches that bind the same texture (an atlas page, the font)
// are drawn in one call when no batch of another texture that they overlap lies between them.
// Each batch goes to the first step after everything earlier that it overlaps (the same step
// when that is of its own texture); steps draw in order, and within a step one call per texture
// in canvas order, so every overlapping pair still draws in the canvas's order.
#include <cstdint>
#include <vector>

#include "platform/render/ui_draw_list.h"

namespace eng {

struct UiDraw {
  uint32_t key = 0;    // the batches' shared key
  uint32_t batch = 0;  // the first batch drawn by the call (its texture and format)
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiBatchOrder {
 public:
  // keys[i]: what batch i of `list` binds; batches with equal keys may share a call. Only the
  // triangles from index `from` of the list on are drawn (those before lie under a cover).
  void build(const UiDrawList& list, const std::vector<uint32_t>& keys, uint32_t from = 0);
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDraw>& draws() const { return draws_; }

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  std::vector<Box> boxes_;
  std::vector<int> steps_;
  std::vector<uint32_t> order_;
  std::vector<uint32_t> indices_;
  std::vector<UiDraw> draws_;
};

}  // namespace eng
