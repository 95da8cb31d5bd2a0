/*
 * Keeps a renderer listed in the render world while it is enabled, along with an optional
 * occluder, and picks the material for a sub-mesh. The slot members start at -1, and a `slot_` of
 * 0 or more is taken to mean the renderer is listed.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/render/render_world.h"

namespace eng {

MeshRenderer::MeshRenderer(MeshPtr mesh, MaterialPtr material) : mesh_(std::move(mesh)) {
  if (material) materials_.push_back(std::move(material));
}

MeshRenderer::~MeshRenderer() {
  detail::renderWorld().renderers.remove(slot_);
  detail::renderWorld().occluders.remove(occluderSlot_);
}

void MeshRenderer::onEnable() {
  detail::renderWorld().renderers.add(this, slot_);
  if (occluderRadius_ > 0.f) detail::renderWorld().occluders.add(this, occluderSlot_);
}

void MeshRenderer::onDisable() {
  detail::renderWorld().renderers.remove(slot_);
  detail::renderWorld().occluders.remove(occluderSlot_);
}

// Either size at 0 or below turns the occluder off. On a disabled renderer, valid sizes are only
// stored and onEnable adds the occluder.
void MeshRenderer::setOccluderCylinder(float radius, float halfHeight) {
  occluderRadius_ = radius > 0.f && halfHeight > 0.f ? radius : 0.f;
  occluderHalfHeight_ = halfHeight;
  if (occluderRadius_ > 0.f && slot_ >= 0)
    detail::renderWorld().occluders.add(this, occluderSlot_);
  else if (occluderRadius_ <= 0.f)
    detail::renderWorld().occluders.remove(occluderSlot_);
}

const MaterialPtr& MeshRenderer::sharedMaterial() const {
  static const MaterialPtr none;
  return materials_.empty() ? none : materials_.front();
}

void MeshRenderer::setSharedMaterial(MaterialPtr material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
  ownsMaterial_ = false;
}

const MaterialPtr& MeshRenderer::materialFor(int subMesh) const {
  static const MaterialPtr none;
  if (materials_.empty()) return none;
  // With 2 materials, sub-mesh 5 gets entry 1; the empty check above keeps size() - 1 from
  // wrapping.
  const std::size_t i =
      static_cast<std::size_t>(subMesh) < materials_.size() ? static_cast<std::size_t>(subMesh) : materials_.size() - 1;
  return materials_[i];
}

const MaterialPtr& MeshRenderer::material() {
  if (!ownsMaterial_) {
    MaterialPtr copy = materials_.empty() || !materials_.front() ? Material::create() : materials_.front()->clone();
    setSharedMaterial(std::move(copy));
    // Set last, since setSharedMaterial clears the flag; otherwise each call would clone again.
    ownsMaterial_ = true;
  }
  return materials_.front();
}

}  // namespace eng
