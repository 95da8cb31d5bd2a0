/*
 * Keeps a gradient and the two end colours taken from it, and repaints the quad from them each
 * time the component is enabled or a setter is called.
 */
#pragma once
// The play field's backdrop: one quad filling an orthographic background camera's view, coloured
// with the theme's vertical two-colour gradient.
#include "platform/render/color.h"
#include "platform/render/gradient.h"
#include "platform/render/mesh.h"
#include "platform/scene/component.h"

namespace eng {
class Camera;
class MeshRenderer;
class Object;
}  // namespace eng

namespace Kelu {

class GradientBackground : public eng::Component {
 public:
  void onEnable() override { SetGradient(gradient); }

  void SetGradient(const eng::Gradient& g);
  void SetGradientColor(eng::Color c0, eng::Color c1);
  void FadeTo(const eng::Gradient& g);
  // Repaints with the current colours and measures the camera again, which refits the quad after
  // the view changes shape.
  void UpdateGradient() { CreateOrGetBackgroundObject(); }
  virtual void CreateMeshRenderer(eng::Object* t);

  eng::Color Color0() const { return color0; }
  eng::Color Color1() const { return color1; }
  eng::Object* BackgroundObject() const { return bgObj; }
  const eng::MeshPtr& QuadMesh() const { return mesh; }

  // Set from outside; while it is null the quad is still built but not scaled to a view.
  eng::Camera* camera = nullptr;
  eng::Gradient gradient{eng::colors::white, eng::colors::white};

 private:
  void CreateOrGetBackgroundObject();
  eng::Object* CreateGradientObject(float distance);

  // Null until the first paint, then reused by later ones.
  eng::Object* bgObj = nullptr;
  eng::MeshRenderer* renderer = nullptr;
  eng::MeshPtr mesh;
  eng::Color color0 = eng::colors::white;
  eng::Color color1 = eng::colors::white;
};

}  // namespace Kelu
