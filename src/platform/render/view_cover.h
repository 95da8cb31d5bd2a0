#pragma once
// Whether a mesh paints every pixel of the view it is drawn into: a backdrop quad that does needs
// no colour cleared under it.
#include <glm/mat4x4.hpp>

namespace eng {

class Mesh;

// True when the mesh is two triangles that make a convex quad holding every pixel centre and
// sample of a `width` x `height` view under `mvp` (model-view-projection, GL clip space), none
// of it clipped by the near or far plane. Conservative: false whenever that is not certain.
bool meshCoversView(const Mesh& mesh, const glm::mat4& mvp, int width, int height);

}  // namespace eng
