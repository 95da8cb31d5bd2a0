#include "platform/base/random.h"

#include <cmath>

namespace eng {
namespace {
uint64_t splitmix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::setSeed(uint64_t seed) {
  for (auto& word : s_) word = splitmix64(seed);
}

uint64_t Random::nextU64() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

float Random::value() {
  // 24 random bits spread over [0, 1] so that both 0 and 1 can come out.
  constexpr float kMax = static_cast<float>((1u << 24) - 1);
  return static_cast<float>(nextU64() >> 40) / kMax;
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

int Random::range(int min, int max) {
  if (max <= min) return min;
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  // Lemire's multiply-shift keeps the draw unbiased enough for any span below 2^32.
  const uint64_t r = nextU64() >> 32;
  return static_cast<int>(min + static_cast<int64_t>((r * span) >> 32));
}

// The draws are named one by one: the order in which a call's arguments are evaluated is up to the
// compiler, and differs between the native one and the web one.
glm::vec3 Random::insideUnitSphere() {
  for (;;) {
    const float x = range(-1.f, 1.f);
    const float y = range(-1.f, 1.f);
    const float z = range(-1.f, 1.f);
    const glm::vec3 p(x, y, z);
    if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
  }
}

glm::vec3 Random::onUnitSphere() {
  for (;;) {
    glm::vec3 p = insideUnitSphere();
    const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    if (len > 1e-4f) return p / len;
  }
}

glm::vec2 Random::insideUnitCircle() {
  for (;;) {
    const float x = range(-1.f, 1.f);
    const float y = range(-1.f, 1.f);
    const glm::vec2 p(x, y);
    if (p.x * p.x + p.y * p.y <= 1.f) return p;
  }
}

Guid Random::guid() {
  Guid g{nextU64(), nextU64()};
  // Version 4 / variant 1 bits, as a real random UUID carries.
  g.hi = (g.hi & ~0xF000ull) | 0x4000ull;
  g.lo = (g.lo & ~(3ull << 62)) | (2ull << 62);
  return g;
}

}  // namespace eng
