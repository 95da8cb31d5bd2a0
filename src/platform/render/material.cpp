/*
 * Holds a material's settings under an id from an atomic counter; a copy takes a fresh id, while
 * assignment leaves the target's own.
 */
#include "platform/render/material.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<uint64_t> nextMaterialId{1};
}  // namespace

Material::Material(ShaderKind shader, Color color) : id_(nextMaterialId++), color_(color), shader_(shader) {}

Material::Material(const Material& other)
    : id_(nextMaterialId++),
      name_(other.name_),
      color_(other.color_),
      shader_(other.shader_),
      transparent_(other.transparent_),
      renderQueue_(other.renderQueue_),
      cull_(other.cull_),
      depthTest_(other.depthTest_) {}

Material& Material::operator=(const Material& other) {
  name_ = other.name_;
  color_ = other.color_;
  shader_ = other.shader_;
  transparent_ = other.transparent_;
  renderQueue_ = other.renderQueue_;
  cull_ = other.cull_;
  depthTest_ = other.depthTest_;
  return *this;
}

int Material::renderQueue() const {
  // Zero counts as an explicit queue; any negative value falls through to the default, 3000 for
  // transparent materials and 2000 for others.
  if (renderQueue_ >= 0) return renderQueue_;
  return transparent_ ? render_queue::kTransparent : render_queue::kGeometry;
}

}  // namespace eng
