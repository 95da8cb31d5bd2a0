#pragma once
// Structural checks every content mesh must pass before the renderer gets it.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <string>

#include "platform/render/mesh_builders.h"

namespace content_test {

// Parallel arrays, indices in range, unit normals, colours in range, and every triangle wound
// the way its vertex normals face (the renderer culls the other side).
inline ::testing::AssertionResult WellFormed(const eng::MeshData& m) {
  const std::size_t n = m.positions.size();
  if (n == 0 || m.indices.empty()) return ::testing::AssertionFailure() << "empty mesh";
  if (m.normals.size() != n || m.colors.size() != n || m.uvs.size() != n)
    return ::testing::AssertionFailure() << "attribute arrays differ in length";
  if (m.indices.size() % 3 != 0) return ::testing::AssertionFailure() << "index count not a multiple of 3";
  for (uint32_t i : m.indices)
    if (i >= n) return ::testing::AssertionFailure() << "index " << i << " out of range " << n;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::abs(glm::length(m.normals[i]) - 1.f) > 1e-3f)
      return ::testing::AssertionFailure() << "normal " << i << " is not unit length";
    for (int c = 0; c < 4; ++c)
      if (!(m.colors[i][c] >= 0.f && m.colors[i][c] <= 1.f))
        return ::testing::AssertionFailure() << "colour " << i << " out of range";
  }
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    if (glm::length(face) < 1e-9f) continue;  // slivers have no side
    const glm::vec3 normals = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(face, normals) <= 0.f)
      return ::testing::AssertionFailure() << "triangle " << t / 3 << " is wound against its normals";
  }
  return ::testing::AssertionSuccess();
}

struct Box {
  glm::vec3 min{1e9f}, max{-1e9f};
  glm::vec3 size() const { return max - min; }
  glm::vec3 centre() const { return (min + max) * 0.5f; }
};

inline Box BoundsOf(const eng::MeshData& m) {
  Box b;
  for (const glm::vec3& p : m.positions) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

}  // namespace content_test
