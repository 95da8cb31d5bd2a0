#pragma once
// Small helpers: random picks from collections, emptiness tests, percentage rolls, angles.
#include <algorithm>
#include <iterator>
#include <optional>
#include <ranges>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/random.h"
#include "platform/render/curve.h"
#include "platform/scene/runtime.h"

namespace Kelu {

struct KeluUtils {
  // `elementsCount` random elements of `list` (clamped to 0..size), every subset equally likely,
  // in random order: each element gets a fresh random 128-bit id and the list is ordered by it.
  template <std::ranges::input_range R>
  static std::vector<std::ranges::range_value_t<R>> GetRandomElements(const R& list, int elementsCount) {
    using T = std::ranges::range_value_t<R>;
    std::vector<std::pair<eng::Guid, T>> keyed;
    eng::Random& random = eng::Runtime::current().random();
    for (const auto& element : list) keyed.emplace_back(random.guid(), element);
    const int count = std::clamp(elementsCount, 0, static_cast<int>(keyed.size()));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(keyed[static_cast<std::size_t>(i)].second);
    return out;
  }

  // One random element, or the type's default (null for pointers) for an empty list.
  template <std::ranges::input_range R>
  static std::ranges::range_value_t<R> GetRandomElement(const R& list) {
    // The element with the lowest key, as GetRandomElements(list, 1) picks it, without its lists.
    std::ranges::range_value_t<R> picked{};
    eng::Guid best{};
    bool any = false;
    eng::Random& random = eng::Runtime::current().random();
    for (const auto& element : list) {
      const eng::Guid key = random.guid();
      if (!any || key < best) {
        best = key;
        picked = element;
        any = true;
      }
    }
    return picked;
  }

  // True for null, for an empty sized collection and for a sequence that yields nothing.
  template <class R>
  static bool IsNullOrEmpty(R&& enumerable) {
    if constexpr (std::is_pointer_v<std::remove_cvref_t<R>>) {
      return !enumerable || IsNullOrEmpty(*enumerable);
    } else if constexpr (std::ranges::sized_range<R>) {
      return std::ranges::size(enumerable) <= 0;
    } else {
      return std::ranges::begin(enumerable) == std::ranges::end(enumerable);
    }
  }

  // Adds `key` to `curve`; when a key already sits at that time, replaces the first key whose
  // time is exactly equal instead. True only when a key was replaced.
  static bool AddOrEditKeyFrame(eng::Curve& curve, const eng::Keyframe& key) {
    if (curve.addKey(key) >= 0) return false;
    std::vector<eng::Keyframe> keys = curve.keys();
    for (auto& existing : keys) {
      if (existing.time == key.time) {
        existing = key;
        curve.setKeys(std::move(keys));
        return true;
      }
    }
    return false;
  }

  // A uniform draw in 0..99.99 strictly below `percent`: 0 never succeeds, 100 always does.
  static bool RandomPercentage(float percent) { return eng::Runtime::current().random().range(0.f, 99.99f) < percent; }

  static constexpr float kDegToRad = 0.017453292f;
  static double ToRadians(double val) { return static_cast<double>(kDegToRad) * val; }
  static float ToRadians(float val) { return val * kDegToRad; }
};

struct MathUtils {
  // Wraps into 0..360 with both ends included (360 stays 360).
  static float Clamp360(float angle) {
    while (angle < 0.f) angle += 360.f;
    while (angle > 360.f) angle -= 360.f;
    return angle;
  }
};

}  // namespace Kelu
