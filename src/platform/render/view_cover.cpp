#include "platform/render/view_cover.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/render/mesh.h"

namespace eng {
namespace {

float cross(glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Strictly inside the convex polygon q (either winding).
bool inside(glm::vec2 p, const glm::vec2 (&q)[4]) {
  int positive = 0, negative = 0;
  for (int i = 0; i < 4; ++i) {
    const float s = cross(q[i], q[(i + 1) % 4], p);
    positive += s > 0.f;
    negative += s < 0.f;
  }
  return positive == 4 || negative == 4;
}

}  // namespace

bool meshCoversView(const Mesh& mesh, const glm::mat4& mvp, int width, int height) {
  if (width <= 0 || height <= 0 || mesh.subMeshCount() != 1) return false;
  const auto& idx = mesh.indices(0);
  const auto& pos = mesh.positions();
  if (idx.size() != 6) return false;
  glm::vec2 p[6];
  for (int i = 0; i < 6; ++i) {
    if (idx[static_cast<std::size_t>(i)] >= pos.size()) return false;
    const glm::vec4 c = mvp * glm::vec4(pos[idx[static_cast<std::size_t>(i)]], 1.f);
    if (!(c.w > 0.f) || !(c.z > -c.w) || !(c.z < c.w)) return false;
    p[i] = glm::vec2(c) / c.w;
  }
  // The two triangles share one edge and lie on either side of it: the segment between their
  // other corners crosses that edge, so together they are a convex quad.
  int shared[2], count = 0, own1 = -1, own2 = -1;
  for (int i = 0; i < 3; ++i) {
    bool found = false;
    for (int j = 3; j < 6; ++j)
      if (idx[static_cast<std::size_t>(i)] == idx[static_cast<std::size_t>(j)]) found = true;
    if (found && count < 2)
      shared[count++] = i;
    else if (!found)
      own1 = i;
  }
  if (count != 2 || own1 < 0) return false;
  for (int j = 3; j < 6; ++j)
    if (idx[static_cast<std::size_t>(j)] != idx[static_cast<std::size_t>(shared[0])] &&
        idx[static_cast<std::size_t>(j)] != idx[static_cast<std::size_t>(shared[1])])
      own2 = j;
  if (own2 < 0) return false;
  const glm::vec2 a = p[shared[0]], b = p[shared[1]], u = p[own1], v = p[own2];
  if (!(cross(a, b, u) * cross(a, b, v) < 0.f) || !(cross(u, v, a) * cross(u, v, b) < 0.f)) return false;
  // A convex quad holds the view when it holds the view's corners. The outermost samples lie a
  // little inside the edges (pixel centres half a pixel, multisamples an eighth); test points a
  // tenth of a pixel in, where exact fits are still clear of rounding.
  const float ix = 1.f - 0.2f / static_cast<float>(width), iy = 1.f - 0.2f / static_cast<float>(height);
  const glm::vec2 quad[4] = {a, u, b, v};
  for (const glm::vec2 corner : {glm::vec2(-ix, -iy), glm::vec2(ix, -iy), glm::vec2(ix, iy), glm::vec2(-ix, iy)})
    if (!inside(corner, quad)) return false;
  return true;
}

}  // namespace eng
