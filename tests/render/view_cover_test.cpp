/*
 * Checks the test that decides whether a mesh hides every pixel of a view. Each case passes a
 * mesh, a combined projection and model matrix and the view's size in pixels to meshCoversView.
 * The first test varies the placement of a good quad, the second keeps the placement and varies
 * the triangles.
 */
#include "platform/render/view_cover.h"

#include <gtest/gtest.h>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include "platform/render/mesh_builders.h"

using namespace eng;

namespace {

// An orthographic view of -1..1 on both axes from z = -10, 720 x 1280 pixels.
constexpr int kWidth = 720, kHeight = 1280;
// The translation adds 10 to z, so the near plane lies at world z = -9.9 and the far plane at 190.
const glm::mat4 kOrtho =
    glm::orthoLH_NO(-1.f, 1.f, -1.f, 1.f, 0.1f, 200.f) * glm::translate(glm::mat4(1.f), glm::vec3(0.f, 0.f, 10.f));

// Scale applies first, then the turn about z, then the move, so a turned quad keeps its square
// corners.
glm::mat4 At(glm::vec3 position, glm::vec2 scale, float degrees = 0.f) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), position), glm::radians(degrees), {0.f, 0.f, 1.f}),
                    glm::vec3(scale, 1.f));
}

}  // namespace

TEST(ViewCover, OnlyAQuadOverEveryPixelCoversTheView) {
  const MeshPtr quad = meshes::quad().toMesh();  // 1 x 1, centred
  // The view is 2 units wide, so one pixel is 2 / 720 of a unit.
  const float pixel = 2.f / kWidth;
  struct Case {
    const char* name;
    glm::mat4 model;
    bool covers;
  };
  // For the turned quads, a view corner is 1.414 from the centre: a side of 2.9 puts the edges at
  // 1.45, beyond it, while 2.7 puts them at 1.35 and cuts the corner off.
  const Case cases[] = {
      {"an exact fit", At({0, 0, 0}, {2, 2}), true},
      {"larger than the view", At({0, 0, 0}, {3, 2.5f}), true},
      {"a pixel short on the right", At({-pixel / 2, 0, 0}, {2 - pixel, 2}), false},
      {"a fifth of a pixel short at the top", At({0, -0.1f / kHeight, 0}, {2, 2 - 0.2f / kHeight}), false},
      {"turned a quarter, corners reaching out", At({0, 0, 0}, {2.9f, 2.9f}, 45.f), true},
      {"turned a quarter, its edges cutting the corners", At({0, 0, 0}, {2.7f, 2.7f}, 45.f), false},
      {"behind the camera", At({0, 0, -20}, {3, 3}), false},
      {"beyond the far plane", At({0, 0, 300}, {3, 3}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(meshCoversView(*quad, kOrtho * c.model, kWidth, kHeight), c.covers);
  }
}

TEST(ViewCover, TwoTrianglesThatDoNotMakeAConvexQuadNeverCover) {
  // Scaled by 3 the square reaches 1.5 each way, so no case fails merely for being too small.
  const glm::mat4 model = At({0, 0, 0}, {3, 3});
  struct Case {
    const char* name;
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
  };
  const std::vector<glm::vec3> square = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  // The last case contains the whole square and is still expected to be refused, because of its
  // third triangle.
  const Case cases[] = {
      // Both on one side of their shared edge: they overlap and leave the rest open.
      {"folded over", square, {0, 1, 2, 0, 2, 1}},
      {"sharing only a corner", square, {0, 1, 2, 0, 3, 1}},
      {"a notched outline",
       {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.1f, -0.2f, 0}, {-0.5f, 0.5f, 0}},
       {0, 2, 1, 0, 3, 2}},
      {"one triangle", square, {0, 1, 2}},
      {"three triangles", {square[0], square[1], square[2], square[3], {0.f, 0.8f, 0}}, {0, 1, 2, 0, 2, 3, 3, 2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mesh mesh;
    mesh.setPositions(c.positions);
    mesh.setIndices(c.indices);
    EXPECT_FALSE(meshCoversView(mesh, kOrtho * model, kWidth, kHeight));
  }
}
