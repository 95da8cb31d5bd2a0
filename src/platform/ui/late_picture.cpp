#include "platform/ui/late_picture.h"

#include "platform/scene/object.h"
#include "platform/ui/ui_image.h"

namespace eng {

void LatePicture::show(UiImage& image, std::shared_ptr<Sprite> sprite) {
  Object& object = image.gameObject();
  LatePicture* late = object.getComponent<LatePicture>();
  if (!late && sprite && !sprite->ready()) late = object.addComponent<LatePicture>();
  if (late) {
    late->put(image, std::move(sprite));
    return;
  }
  image.setEnabled(sprite != nullptr);
  image.setSprite(std::move(sprite));
}

void LatePicture::put(UiImage& image, std::shared_ptr<Sprite> sprite) {
  const bool now = !sprite || sprite->ready();
  waiting_ = now ? nullptr : sprite;
  setEnabled(!now);
  image.setEnabled(now && sprite);
  // An unpainted sprite is not handed to the image: a draw of it would wait for the painting.
  image.setSprite(now ? std::move(sprite) : nullptr);
}

void LatePicture::update() {
  if (!waiting_ || !waiting_->ready()) return;
  if (UiImage* image = gameObject().getComponent<UiImage>())
    put(*image, std::move(waiting_));
  else
    setEnabled(false);
}

}  // namespace eng
