#pragma once
// Arithmetic for the player's counters (level, score, coins, play count): a result beyond the
// range of a 32-bit int stops at its end instead of wrapping, so a player at the top of a counter
// stays there and never falls back to a negative balance or to level 1.
#include <cmath>
#include <cstdint>
#include <limits>

namespace Kelu {

inline constexpr int32_t kCounterMax = std::numeric_limits<int32_t>::max();
inline constexpr int32_t kCounterMin = std::numeric_limits<int32_t>::min();

constexpr int32_t Saturate(int64_t value) {
  return value > kCounterMax ? kCounterMax : value < kCounterMin ? kCounterMin : static_cast<int32_t>(value);
}

constexpr int32_t SaturatingAdd(int32_t a, int32_t b) { return Saturate(int64_t{a} + b); }

// The product of two 32-bit values always fits in 64 bits.
constexpr int32_t SaturatingMultiply(int32_t a, int32_t b) { return Saturate(int64_t{a} * b); }

// A whole number shown or stored from a float counter; NaN counts as 0.
inline int32_t SaturatingInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(kCounterMax)) return kCounterMax;
  if (value <= static_cast<double>(kCounterMin)) return kCounterMin;
  return static_cast<int32_t>(value);
}

}  // namespace Kelu
