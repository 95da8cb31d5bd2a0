#pragma once
// The cross-promotion tile under the level-complete panel: the promoted app's video with its
// title and incentive text; a tap opens the app's store page. It shows only while the promotion
// manager has a prepared video, so with the promotion switched off it stays hidden.
#include <memory>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"

namespace eng {
class RectNode;
class Sprite;
class Text;
class Texture;
class UiImage;
}  // namespace eng

namespace Kelu {

class MiniXPromoView : public eng::Component {
 public:
  // Editor references, set by BuildCompleteScene (complete_scene_builder.cpp).
  eng::Ref<eng::RectNode> popup;    // the tile's frame
  eng::Ref<eng::UiImage> rawImage;  // shows the video player's texture
  eng::Ref<eng::Text> title;
  eng::Ref<eng::Text> incentiveText;

  // Hides the tile when it is created.
  void awake() override;

  // Shows the tile and plays the prepared video; false (and hidden) when there is none.
  bool Play();
  void Stop();
  bool Playing() const;
  // Bound to the tile's button: opens the promoted app's store page.
  void Click();

 private:
  // The sprite over the player's texture, made once for it.
  std::shared_ptr<eng::Sprite> videoSprite;
  const eng::Texture* videoTexture = nullptr;
};

}  // namespace Kelu
