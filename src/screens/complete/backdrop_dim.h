#pragma once
// The level-complete screen's dim over the play field: one flat colour over its rectangle, less a
// hole where something opaque covers it anyway (the crate's back once the box stands fully in).
// A software rasteriser would otherwise blend the dim under the crate for nothing.
#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_rect.h"

namespace eng {
class Group;
class RectNode;
}  // namespace eng

namespace Kelu {

class BackdropDim : public eng::Graphic {
 public:
  BackdropDim() : Graphic(true) {}

  // The hole in the node's local units (its pivot the origin), clipped to the rectangle.
  bool hasHole() const { return hasHole_; }
  const eng::UiRect& hole() const { return hole_; }
  void setHole(const eng::UiRect& hole);
  void clearHole();

  void populate(eng::UiMesh& mesh, const eng::UiRect& rect) override;

 private:
  bool hasHole_ = false;
  eng::UiRect hole_;
};

// Keeps the dim's hole under the middle of the box while the box stands fully in (whole, at its
// size, nothing of it faded), and none otherwise.
class DimUnderBox : public eng::Component {
 public:
  eng::Ref<BackdropDim> dim;
  eng::Ref<eng::Group> box;  // on the box's node
  float opaqueShare = 0.f;   // of the box's side, about its middle, that is opaque

  void lateUpdate() override;
};

}  // namespace Kelu
