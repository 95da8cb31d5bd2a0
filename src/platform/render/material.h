#pragma once
// Surface settings shared by every renderer that uses the material: a main colour multiplied
// into the vertex colours, the shader, blending and the draw queue. Changing a shared material
// changes all of its users; a copy is a new, independent material.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/color.h"

namespace eng {

enum class ShaderKind {
  Lit,    // one directional light plus ambient, times vertex colour and main colour
  Unlit,  // vertex colour times main colour
};

enum class CullMode { Back, Front, Off };

namespace render_queue {
inline constexpr int kBackground = 1000;
inline constexpr int kGeometry = 2000;
inline constexpr int kTransparent = 3000;
inline constexpr int kOverlay = 4000;
// Queues from here on are drawn back to front instead of grouped by material.
inline constexpr int kFirstSorted = 2501;
}  // namespace render_queue

class Material {
 public:
  explicit Material(ShaderKind shader = ShaderKind::Lit, Color color = colors::white);
  Material(const Material& other);
  Material& operator=(const Material& other);  // copies the settings, keeps this identity

  static std::shared_ptr<Material> create(ShaderKind shader = ShaderKind::Lit, Color color = colors::white) {
    return std::make_shared<Material>(shader, color);
  }
  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  Color color() const { return color_; }
  void setColor(Color color) { color_ = color; }
  ShaderKind shader() const { return shader_; }
  void setShader(ShaderKind shader) { shader_ = shader; }

  // Alpha blending; transparent materials do not write depth and draw back to front.
  bool transparent() const { return transparent_; }
  void setTransparent(bool transparent) { transparent_ = transparent; }

  // The explicit queue, or Geometry (Transparent for transparent materials) when none was set.
  int renderQueue() const;
  void setRenderQueue(int queue) { renderQueue_ = queue; }  // -1: back to the default

  CullMode cull() const { return cull_; }
  void setCull(CullMode cull) { cull_ = cull; }
  bool depthTest() const { return depthTest_; }
  void setDepthTest(bool test) { depthTest_ = test; }

 private:
  uint64_t id_;
  std::string name_;
  Color color_;
  ShaderKind shader_;
  bool transparent_ = false;
  int renderQueue_ = -1;
  CullMode cull_ = CullMode::Back;
  bool depthTest_ = true;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace eng
