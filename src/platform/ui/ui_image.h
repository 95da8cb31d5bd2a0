#pragma once
// A sprite (or a plain colour) drawn in the node's rectangle: whole (Simple), nine-sliced with
// the sprite's border (Sliced), or partly filled (Filled: horizontal, vertical or radial about the
// centre; radial fills start at the top and run clockwise unless told otherwise).
// (UiImage, since eng::Image is the renderer's RGBA picture.)
#include <memory>

#include "platform/ui/fill_shape.h"
#include "platform/ui/graphic.h"
#include "platform/ui/sprite.h"

namespace eng {

enum class ImageType { Simple, Sliced, Filled };

class UiImage : public Graphic {
 public:
  UiImage() : Graphic(true) {}

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> sprite) {
    changed();
    sprite_ = std::move(sprite);
  }
  ImageType type() const { return type_; }
  void setType(ImageType t) {
    changed();
    type_ = t;
  }

  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod m) {
    changed();
    fillMethod_ = m;
  }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin o) {
    changed();
    fillOrigin_ = o;
  }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool cw) {
    changed();
    fillClockwise_ = cw;
  }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool keep) {
    changed();
    preserveAspect_ = keep;
  }
  // Sliced borders are the sprite's border pixels divided by this, in local units.
  float pixelsPerUnitMultiplier() const { return borderScale_; }
  void setPixelsPerUnitMultiplier(float m) {
    changed();
    borderScale_ = m > 0.f ? m : 1.f;
  }

  // Sizes the node to the sprite's pixel size.
  void setNativeSize();
  // The part of `rect` the image covers once the sprite's aspect is kept (placed by the pivot).
  UiRect drawRect(const UiRect& rect) const;

  void populate(UiMesh& mesh, const UiRect& rect) override;

 private:
  void populateSliced(UiMesh& mesh, const UiRect& r, TextureId texture);
  void populateFilled(UiMesh& mesh, const UiRect& r, TextureId texture);

  std::shared_ptr<Sprite> sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  FillOrigin fillOrigin_ = FillOrigin::Default;
  bool fillClockwise_ = true;
  float fillAmount_ = 1.f;
  bool preserveAspect_ = false;
  float borderScale_ = 1.f;
};

}  // namespace eng
