#pragma once
// Which of the 32 object layers may meet. Symmetric; every pair meets until told otherwise.
#include <cstdint>

namespace eng {

class LayerMatrix {
 public:
  LayerMatrix() {
    for (uint32_t& row : rows_) row = ~0u;
  }
  void set(int a, int b, bool collide) {
    a &= 31;
    b &= 31;
    if (collide) {
      rows_[a] |= 1u << b;
      rows_[b] |= 1u << a;
    } else {
      rows_[a] &= ~(1u << b);
      rows_[b] &= ~(1u << a);
    }
  }
  bool collide(int a, int b) const { return (rows_[a & 31] >> (b & 31)) & 1u; }

 private:
  uint32_t rows_[32];
};

}  // namespace eng
