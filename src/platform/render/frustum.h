/*
 * Normalises six clip planes taken from the matrix once, then rejects a sphere at the first plane
 * it lies wholly behind.
 */
#pragma once
// View frustum planes from a view-projection matrix (OpenGL clip space), for sphere culling.
#include <array>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

namespace eng {

class Frustum {
 public:
  explicit Frustum(const glm::mat4& viewProj) {
    auto row = [&](int i) { return glm::vec4(viewProj[0][i], viewProj[1][i], viewProj[2][i], viewProj[3][i]); };
    const glm::vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // Clip space keeps -w <= x, y, z <= w, so each sum or difference is a plane with its positive
    // side inwards.
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : planes_) {
      const float len = glm::length(glm::vec3(p));
      if (len > 0.f) p /= len;
    }
  }
  bool intersectsSphere(const glm::vec3& centre, float radius) const {
    for (const auto& p : planes_)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }

 private:
  std::array<glm::vec4, 6> planes_;
};

}  // namespace eng
