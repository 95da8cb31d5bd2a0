/*
 * Builds the coin counter as a node tree in code: canvas root, a full-width panel, a pill with its
 * shadow, then the number, its shadow and the coin inside the pill. The UIGlobal component goes on
 * the root and gets references to the parts it writes to or moves. The root stays inactive until
 * those references are set, and switching it on is the last step.
 */
#include "screens/coin_hud/global_ui_scene_builder.h"

#include <memory>
#include <string>

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/raster.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/coin_hud/ui_global.h"

namespace Kelu {
namespace {

constexpr glm::vec4 kPill{0.16f, 0.08f, 0.24f, 0.55f};
constexpr glm::vec4 kPillShadow{0.f, 0.f, 0.f, 0.22f};
constexpr glm::vec4 kNumberShadow{0.06f, 0.f, 0.12f, 0.5f};

// A gold coin with a rim, an inner ring, a slot mark and a shine.
std::shared_ptr<eng::Sprite> CoinSprite() {
  return eng::Sprite::cached("Generated/hud-coin", [] {
    eng::Bitmap b(128, 128);
    namespace r = eng::raster;
    // Later shapes cover earlier ones. The dark disc reaches down to y 127 (68 + 59) and the gold
    // one to 119 (62 + 57), so 8 texels of dark rim show at the bottom and none at the top, which
    // gives the coin its thickness.
    r::fillCircle(b, {64.f, 68.f}, 59.f, {0.78f, 0.42f, 0.04f, 1.f});
    r::fillCircle(b, {64.f, 62.f}, 57.f, {1.f, 0.76f, 0.14f, 1.f});
    r::fillRing(b, {64.f, 62.f}, 45.f, 6.f, {0.9f, 0.56f, 0.06f, 1.f});
    r::fillCircle(b, {64.f, 62.f}, 38.f, {1.f, 0.84f, 0.26f, 1.f});
    r::fillRoundedRect(b, {57.f, 38.f}, {71.f, 86.f}, 7.f, {0.92f, 0.6f, 0.08f, 1.f});
    r::radialGlow(b, {44.f, 38.f}, 34.f, {1.f, 1.f, 0.9f, 0.7f}, 1.6f);
    return eng::Sprite::fromBitmap(std::move(b));
  });
}

eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);  // the HUD never takes a touch meant for the play field
  return image;
}

}  // namespace

void BuildGlobalUIScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "GlobalUI", GLOBAL_UI_SORT_ORDER);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive: the HUD reads its references when it wakes.
  root->setActive(false);

  eng::Object* panel = eng::Object::create("CoinPanel", root);
  eng::RectNode& panelRect = eng::RectNode::of(*panel);
  // Both anchors lie on the canvas's top edge and span its width, so a size delta of 0 in x means
  // full width. With the pivot at the top, position y 0 sets the panel flush with the edge.
  panelRect.setAnchors({0.f, 1.f}, {1.f, 1.f});
  panelRect.setPivot({0.5f, 1.f});
  // The height matches COIN_HIDDEN_POSITION: moved up by 150, the panel lies wholly above the
  // canvas. Change the two together.
  panelRect.setSizeDelta({0.f, 150.f});
  panelRect.setAnchoredPosition(UIGlobal::COIN_SHOWN_POSITION);

  const glm::vec2 pillCentre{230.f, -80.f};
  const glm::vec2 pillSize{320.f, 96.f};
  eng::UiImage* shadow = Decoration(ui::MakeImage(panel, "PillShadow", ui::RoundedPanel(), kPillShadow, ui::kTopLeft,
                                                  pillCentre + glm::vec2(0.f, -7.f), pillSize));
  shadow->setType(eng::ImageType::Sliced);
  eng::UiImage* pill =
      Decoration(ui::MakeImage(panel, "Pill", ui::RoundedPanel(), kPill, ui::kTopLeft, pillCentre, pillSize));
  pill->setType(eng::ImageType::Sliced);
  eng::Object* pillNode = &pill->gameObject();

  const glm::vec2 left{0.f, 0.5f};
  // Same font size and box as the number, 5 units lower and made first so that it lies behind;
  // keep the two calls in step.
  eng::Text* numberShadow = ui::MakeText(pillNode, "CoinShadow", "0", 64.f, kNumberShadow, left, {195.f, -5.f},
                                         {210.f, 90.f}, eng::TextAlign::Left, false);
  eng::Text* number = ui::MakeText(pillNode, "Coins", "0", 64.f, ui::kWhite, left, {195.f, 0.f}, {210.f, 90.f},
                                   eng::TextAlign::Left, false);
  eng::UiImage* coin =
      Decoration(ui::MakeImage(pillNode, "Coin", CoinSprite(), ui::kWhite, left, {12.f, 2.f}, {118.f, 118.f}));
  coin->setPreserveAspect(true);

  auto* hud = root->addComponent<UIGlobal>();
  hud->coinText = number;
  hud->coinTextShadow = numberShadow;
  // The panel is what slides; the coin picture's own node is handed over separately and is what
  // CoinRT() returns.
  hud->coinTransform = &panelRect;
  hud->coinImage = &coin->rectNode();
  root->setActive(true);
}

}  // namespace Kelu
