#pragma once
// The directional light (the first enabled one lights the scene) and the ambient colour that
// the lit shader adds everywhere.
#include <cstdint>

#include "platform/render/color.h"
#include "platform/scene/component.h"

namespace eng {

class Light final : public Component {
 public:
  Light() = default;
  ~Light() override;

  // Light travels along the object's forward axis.
  Color color = colors::white;
  float intensity = 1.f;

  // The light that lights the scene: the enabled one enabled first, or nullptr.
  static Light* main();

  void onEnable() override;
  void onDisable() override;

 private:
  int slot_ = -1;
  uint64_t enableOrder_ = 0;
};

class RenderSettings {
 public:
  static Color ambientLight() { return ambient_; }
  static void setAmbientLight(Color color) { ambient_ = color; }

 private:
  static inline Color ambient_{0.4f, 0.4f, 0.45f, 1.f};
};

}  // namespace eng
