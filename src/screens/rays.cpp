#include "screens/rays.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Kelu {
namespace {

// Rings the fan's strips run between: the glow's curve needs a few, a ray's straight fade only
// the bend where the glow stops outshining it.
constexpr std::array<float, 5> kGlowRings = {0.f, 0.15f, 0.3f, 0.45f, Rays::kGlowEnd};
constexpr std::array<float, 3> kRayRings = {0.f, 0.075f, 1.f};

}  // namespace

float Rays::glowAlpha(float r) { return r < kGlowEnd ? 0.8f * (1.f - r / kGlowEnd) * (1.f - r) : 0.f; }

float Rays::rayAlpha(float r) { return std::max(0.7f * (1.f - r), glowAlpha(r)); }

void Rays::populate(eng::UiMesh& mesh, const eng::UiRect& rect) {
  const glm::vec2 centre = rect.min + rect.size * 0.5f;
  const glm::vec2 radius = rect.size * 0.5f;
  const glm::vec4 tint = color();
  if (tint.a <= 0.f || radius.x <= 0.f || radius.y <= 0.f) return;
  const eng::TextureId white = mesh.texture(nullptr);
  const glm::vec2 uv(0.5f);
  const float sector = glm::two_pi<float>() / kRays;
  const float halfRay = sector * 0.5f * kRayShare;
  auto at = [&](float angle, float r) { return centre + radius * r * glm::vec2(std::cos(angle), std::sin(angle)); };
  auto vertex = [&](float angle, float r, float alpha) {
    return mesh.vertex(at(angle, r), uv, {tint.r, tint.g, tint.b, tint.a * alpha});
  };
  // Strips from angle a0 to a1 through the rings, from the hole out; without a hole the innermost
  // is a triangle at the centre.
  auto strip = [&](float a0, float a1, const float* rings, std::size_t count, float (*alpha)(float)) {
    if (hole_ >= rings[count - 1]) return;
    std::size_t i = 1;
    while (i < count && rings[i] <= hole_) ++i;
    const float from = std::max(rings[0], hole_);
    uint32_t in0 = vertex(a0, from, alpha(from)), in1 = from > 0.f ? vertex(a1, from, alpha(from)) : in0;
    for (; i < count; ++i) {
      const float r = rings[i];
      const uint32_t out0 = vertex(a0, r, alpha(r)), out1 = vertex(a1, r, alpha(r));
      mesh.triangle(in0, out0, out1, white);
      if (in0 != in1) mesh.triangle(in0, out1, in1, white);
      in0 = out0;
      in1 = out1;
    }
  };
  for (int k = 0; k < kRays; ++k) {
    const float axis = sector * (static_cast<float>(k) + 0.5f);
    strip(axis - halfRay, axis + halfRay, kRayRings.data(), kRayRings.size(), rayAlpha);
    strip(axis + halfRay, axis + sector - halfRay, kGlowRings.data(), kGlowRings.size(), glowAlpha);
  }
}

}  // namespace Kelu
