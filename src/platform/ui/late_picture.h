#pragma once
// Shows a sprite in the UiImage on the same object once its painting is done, so a screen opens
// without waiting for the painters: until then the image draws nothing, and the frame the painting
// is done in puts the picture up. A sprite that is ready (painted, or painted when drawn, as
// without threads) goes up at once. Idle (off the update list) while nothing waits.
#include <memory>

#include "platform/scene/component.h"
#include "platform/ui/sprite.h"

namespace eng {

class UiImage;

class LatePicture : public Component {
 public:
  // Puts `sprite` into `image` now or once it is painted; nullptr hides the image.
  static void show(UiImage& image, std::shared_ptr<Sprite> sprite);

  // The sprite still being painted, if any.
  const std::shared_ptr<Sprite>& waiting() const { return waiting_; }

  void update() override;

 private:
  void put(UiImage& image, std::shared_ptr<Sprite> sprite);
  std::shared_ptr<Sprite> waiting_;
};

}  // namespace eng
