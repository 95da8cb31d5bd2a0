/*
 * Fills a promotion tile from the promotion manager's current item and starts, stops and reports
 * its video. The manager holds the item, the player and the video state, while the view keeps just
 * a sprite over the player's texture. Play has to come first, since awake leaves the object
 * inactive and Playing reports false until Play has switched it on. Click works from whichever
 * item the manager is showing at that moment.
 */
#include "screens/complete/mini_xpromo_view.h"

#include <glm/vec2.hpp>
#include <glm/ext/vector_int4.hpp>

#include "data/config.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/services/services.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_image.h"
#include "platform/video/video_player.h"
#include "services/analytics.h"
#include "services/mini_xpromo_manager.h"

namespace Kelu {

void MiniXPromoView::awake() { gameObject().setActive(false); }

bool MiniXPromoView::Play() {
  MiniXPromoManager* manager = MiniXPromoManager::Instance();
  // The state test comes before the item is dereferenced below, and a failed Play hides a tile
  // left visible by an earlier one.
  if (!manager || manager->videoState != MiniXPromoManager::VideoState::Prepared || !manager->ShowingOne()) {
    gameObject().setActive(false);
    return false;
  }
  const MiniXPromoItem& item = *manager->ShowingOne();
  if (title) title->setText(item.title);
  if (incentiveText) incentiveText->setText(item.incentiveText);
  if (const Config* config = Config::Instance(); config && popup)
    popup->setSizeDelta({static_cast<float>(config->MiniXPromoWidth), static_cast<float>(config->MiniXPromoHeight)});
  const std::shared_ptr<eng::Texture>& texture = manager->VideoPlayer()->texture();
  if (rawImage && texture) {
    // The raw pointer serves as a cache key: the same texture reuses the sprite, a different one
    // gets a new sprite covering its full size.
    if (videoTexture != texture.get()) {
      videoSprite = std::make_shared<eng::Sprite>(texture, glm::ivec4(0, 0, texture->width(), texture->height()));
      videoTexture = texture.get();
    }
    rawImage->setSprite(videoSprite);
  }
  manager->PlayVideo();
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent("mini_cross_show", "id", item.id);
  gameObject().setActive(true);
  return true;
}

void MiniXPromoView::Stop() {
  // The object stays active here, so after Stop the answer of Playing rests on the player.
  if (MiniXPromoManager* manager = MiniXPromoManager::Instance()) manager->StopVideo();
}

bool MiniXPromoView::Playing() const {
  if (!gameObject().activeSelf() || !MiniXPromoManager::Exists()) return false;
  MiniXPromoManager* manager = MiniXPromoManager::Instance();
  return manager->ShowingOne() && manager->videoPlayer && manager->videoPlayer->isPlaying();
}

void MiniXPromoView::Click() {
  MiniXPromoManager* manager = MiniXPromoManager::Instance();
  if (!manager || !manager->ShowingOne()) return;
  const MiniXPromoItem& item = *manager->ShowingOne();
  eng::Runtime::current().services().device().openUrl(item.storeUrl);
  if (Analytics* analytics = Analytics::Instance()) analytics->LogEvent("mini_cross_clicked", "id", item.id);
}

}  // namespace Kelu
