#pragma once
// One seedable source of randomness for the whole game, so that a run is reproducible from its seed.
#include <compare>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {

struct Guid {
  uint64_t hi = 0;
  uint64_t lo = 0;
  friend bool operator==(const Guid&, const Guid&) = default;
  friend auto operator<=>(const Guid&, const Guid&) = default;
};

// xoshiro256** seeded through splitmix64: fast, small state, identical on every platform.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { setSeed(seed); }

  void setSeed(uint64_t seed);
  uint64_t nextU64();

  // Uniform float in [0, 1], both ends included.
  float value();
  // Uniform float in [min, max], both ends included.
  float range(float min, float max);
  // Uniform integer in [min, max), the upper end excluded; min when max <= min.
  int range(int min, int max);

  glm::vec3 insideUnitSphere();
  glm::vec3 onUnitSphere();
  glm::vec2 insideUnitCircle();
  Guid guid();

 private:
  uint64_t s_[4]{};
};

}  // namespace eng
