#pragma once
// Soft rays around a glow, tinted by the graphic's colour: wedges that fade from the centre to the
// rim, and a glow between them that is gone by 0.6 of the radius. Plain triangles over only what
// shows, not a picture's square: nothing is sampled, and the corners and the dark between the
// rays cost no pixels, which a software rasteriser pays for one by one.
#include "platform/ui/graphic.h"

namespace Kelu {

class Rays : public eng::Graphic {
 public:
  static constexpr int kRays = 14;
  static constexpr float kRayShare = 0.45f;  // of each ray's sector
  static constexpr float kGlowEnd = 0.6f;    // of the radius

  Rays() : Graphic(false) {}

  // The share of the radius left out in the middle, for rays behind something opaque there.
  float hole() const { return hole_; }
  void setHole(float share) {
    changed();
    hole_ = share;
  }

  // The opacity (0..1, before the colour's own) at `r` (0 centre, 1 rim) inside a ray or between two.
  static float rayAlpha(float r);
  static float glowAlpha(float r);

  void populate(eng::UiMesh& mesh, const eng::UiRect& rect) override;

 private:
  float hole_ = 0.f;
};

}  // namespace Kelu
