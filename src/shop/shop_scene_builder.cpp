#include "shop/shop_scene_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/icons/icons.h"
#include "content/ui_kit.h"
#include "core/need.h"
#include "data/shop_manager.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/painter.h"
#include "platform/ui/raster.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/shine.h"
#include "shop/character_shop_item_view.h"
#include "shop/fruit_shop_item_view.h"
#include "shop/ui_shop.h"

namespace Kelu {
namespace {

using glm::vec2;
using glm::vec4;

// ---- Colours -----------------------------------------------------------------------------------
constexpr vec4 kSkyTop{1.f, 0.55f, 0.45f, 1.f};
constexpr vec4 kSkyBottom{0.45f, 0.2f, 0.6f, 1.f};
constexpr vec4 kBar{0.3f, 0.09f, 0.34f, 0.92f};
constexpr vec4 kBarEdge{1.f, 0.78f, 0.25f, 1.f};
constexpr vec4 kTitle{1.f, 0.86f, 0.28f, 1.f};
constexpr vec4 kTitleShadow{0.45f, 0.12f, 0.05f, 0.6f};
constexpr vec4 kCardTop{0.47f, 0.33f, 0.78f, 1.f};
constexpr vec4 kCardBottom{0.3f, 0.17f, 0.56f, 1.f};
constexpr vec4 kCardShadow{0.1f, 0.f, 0.2f, 0.3f};
constexpr vec4 kCoinPill{0.16f, 0.08f, 0.24f, 0.55f};
constexpr vec4 kCoinPillShadow{0.f, 0.f, 0.f, 0.22f};
constexpr vec4 kCoinNumberShadow{0.06f, 0.f, 0.12f, 0.5f};
constexpr vec4 kPrice{0.2f, 0.1f, 0.32f, 0.85f};
constexpr vec4 kSelect{0.25f, 0.6f, 1.f, 1.f};
constexpr vec4 kSelected{0.3f, 0.82f, 0.42f, 1.f};
constexpr vec4 kVideo{1.f, 0.38f, 0.55f, 1.f};
constexpr vec4 kGoldRing{1.f, 0.84f, 0.3f, 1.f};
constexpr vec4 kShine{1.f, 0.93f, 0.55f, 1.f};
constexpr vec4 kBack{1.f, 0.4f, 0.52f, 1.f};

// ---- Layout (canvas units, 1080 wide) ------------------------------------------------------------
constexpr float kBarHeight = 330.f;
constexpr float kRowY = -235.f;  // back button and title, under the strip that holds the balance
constexpr float kGridTop = -370.f;
constexpr float kGridBottomMargin = 40.f;
constexpr int kColumns = 3;
constexpr vec2 kCell{300.f, 340.f};
constexpr vec2 kGap{36.f, 30.f};
constexpr vec2 kPictureAt{0.f, 38.f};
constexpr float kPictureScale = 0.8f;  // the 256-unit picture drawn about 205 wide
constexpr vec2 kBadgeAt{0.f, -118.f};
constexpr vec2 kBadge{250.f, 74.f};
// Pills are the rounded panel drawn with its corners shrunk to half their height.
constexpr float kPillCorners = 1.2f;

// ---- Pictures ------------------------------------------------------------------------------------
std::shared_ptr<eng::Sprite> Cached(const std::string& name,
                                    const std::function<std::shared_ptr<eng::Sprite>()>& make) {
  return eng::Sprite::cached("Generated/shop-" + name, make);
}

// Icons and the card are painted beside the game too: the home screen asks for them ahead.
std::shared_ptr<eng::Sprite> Icon(const std::string& name, eng::Bitmap (*draw)(int)) {
  return Cached(name, [draw] { return eng::Sprite::paintedAhead(128, 128, [draw] { return draw(128); }); });
}

std::shared_ptr<eng::Sprite> Sky() {
  return Cached("sky", [] {
    eng::Bitmap b(8, 128);
    std::fill(b.rgba.begin(), b.rgba.end(), uint8_t{255});
    eng::raster::tintVertical(b, kSkyTop, kSkyBottom);
    return eng::Sprite::fromBitmap(std::move(b));
  });
}

// A rounded card lit from the top, with a light rim; nine-sliced so one sprite serves every cell.
std::shared_ptr<eng::Sprite> Card() {
  return Cached("card", [] {
    return eng::Sprite::paintedAhead(
        128, 128,
        [] {
          eng::Bitmap b(128, 128);
          eng::raster::fillRoundedRect(b, {0.f, 0.f}, {128.f, 128.f}, 36.f, ui::kWhite);
          eng::raster::tintVertical(b, kCardTop, kCardBottom);
          eng::raster::strokeRoundedRect(b, {0.f, 0.f}, {128.f, 128.f}, 36.f, 4.f, {1.f, 1.f, 1.f, 0.28f});
          return b;
        },
        vec4(40.f));
  });
}

std::shared_ptr<eng::Sprite> Ring() {
  return Cached("ring", [] { return eng::sprite_factory::roundedRect(128, 128, 40.f, vec4(0.f), 9.f, ui::kWhite); });
}

// Soft rays fanning out from the centre, fading towards the rim. The largest of the shop's own
// pictures: painted beside the game, so asking for it early costs the asking frame nothing.
std::shared_ptr<eng::Sprite> Rays() {
  return Cached("rays", [] {
    return eng::Sprite::paintedAhead(256, 256, [] {
      namespace p = eng::paint;
      p::Painter painter(256);
      painter.fill(p::Circle({0.5f, 0.5f}, 0.5f),
                   p::Radial({0.5f, 0.5f}, 0.5f, {1.f, 1.f, 1.f, 0.55f}, {1.f, 1.f, 1.f, 0.f}));
      constexpr int kRays = 12;
      const float step = 2.f * glm::pi<float>() / kRays;
      for (int i = 0; i < kRays; ++i) {
        const float a = step * static_cast<float>(i);
        const vec2 c{0.5f, 0.5f};
        auto at = [&c](float angle) { return c + vec2(std::cos(angle), std::sin(angle)) * 0.5f; };
        painter.fill(p::Polygon({c, at(a - step * 0.22f), at(a + step * 0.22f)}),
                     p::Radial(c, 0.5f, {1.f, 1.f, 1.f, 0.9f}, {1.f, 1.f, 1.f, 0.f}));
      }
      return painter.take();
    });
  });
}

// A bold left arrow for the back button.
std::shared_ptr<eng::Sprite> BackArrow() {
  return Cached("back", [] {
    namespace p = eng::paint;
    p::Painter painter(128);
    const p::Shape arrow = p::Union(p::Stroke({{0.56f, 0.24f}, {0.3f, 0.5f}, {0.56f, 0.76f}}, 0.13f),
                                    p::Stroke({{0.32f, 0.5f}, {0.74f, 0.5f}}, 0.13f));
    painter.fill(arrow, p::Solid({1.f, 1.f, 1.f, 1.f}));
    return eng::Sprite::fromBitmap(painter.take());
  });
}

// Every picture of the shop's own, in the order a first shop would make them.
using MakeArt = void (*)();
constexpr MakeArt kArt[] = {
    [] { Sky(); },
    [] { Card(); },
    [] { Rays(); },
    [] { Ring(); },
    [] { Icon("coin", CoinIcon); },
    [] { Icon("video", VideoIcon); },
    [] { Icon("lock", LockIcon); },
    [] { BackArrow(); },
};

// ---- Small builders ------------------------------------------------------------------------------
eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

eng::UiImage* Pill(eng::Object* parent, const std::string& name, vec4 color, vec2 at, vec2 size) {
  eng::UiImage* pill = ui::MakeImage(parent, name, ui::RoundedPanel(), color, ui::kCenter, at, size);
  pill->setType(eng::ImageType::Sliced);
  pill->setPixelsPerUnitMultiplier(kPillCorners);
  return pill;
}

eng::Text* Label(eng::Object* parent, const std::string& name, const std::string& text, float size, vec2 at, vec2 box,
                 vec4 color = ui::kWhite) {
  return ui::MakeText(parent, name, text, size, color, ui::kCenter, at, box);
}

// A cell's markers over its card. Sibling order is drawing order: the selected marker's shine
// and ring go first, so the picture lies on the shine.
void BuildCell(ShopItemView& view, eng::Object& cell) {
  eng::Object* contents = ui::MakeFullNode(&cell, "Contents");
  view.whole = contents->addComponent<eng::Group>();

  eng::Object* selected = ui::MakeFullNode(contents, "Selected");
  eng::UiImage* shine =
      Decoration(ui::MakeImage(selected, "Shine", Rays(), kShine, ui::kCenter, kPictureAt, {330.f, 330.f}));
  // Wired while inactive: the turn starts when the node becomes active with its image set.
  shine->gameObject().setActive(false);
  shine->gameObject().addComponent<Shine>()->image = &shine->rectNode();
  shine->gameObject().setActive(true);
  eng::UiImage* ring =
      Decoration(ui::MakeImage(selected, "Ring", Ring(), kGoldRing, ui::kCenter, {0.f, 0.f}, kCell + vec2(14.f)));
  ring->setType(eng::ImageType::Sliced);
  eng::Object* selectedPill = &Decoration(Pill(selected, "SelectedPill", kSelected, kBadgeAt, kBadge))->gameObject();
  Label(selectedPill, "Label", "SELECTED", 40.f, {0.f, 0.f}, kBadge);
  view.selectedIcon = selected;

  eng::Object* holder =
      ui::MakeNode(contents, "Picture", ui::kCenter, kPictureAt, vec2(static_cast<float>(ShopItemView::PICTURE_SIZE)));
  holder->transform().setLocalScale({kPictureScale, kPictureScale, 1.f});
  eng::UiImage* picture = Decoration(ui::MakeImage(holder, "Image", nullptr, ui::kWhite, ui::kCenter, {0.f, 0.f},
                                                   vec2(static_cast<float>(ShopItemView::PICTURE_SIZE))));
  picture->setEnabled(false);
  view.image = picture;

  eng::Object* buy = &Decoration(Pill(contents, "Price", kPrice, kBadgeAt, kBadge))->gameObject();
  Decoration(ui::MakeImage(buy, "Coin", Icon("coin", CoinIcon), ui::kWhite, ui::kCenter, {-82.f, 0.f}, {64.f, 64.f}));
  view.priceText = Label(buy, "Amount", "0", 48.f, {26.f, 0.f}, {170.f, 74.f}, kTitle);
  view.buyButton = buy;

  eng::Object* ad = &Decoration(Pill(contents, "Video", kVideo, kBadgeAt, kBadge))->gameObject();
  Decoration(ui::MakeImage(ad, "Icon", Icon("video", VideoIcon), ui::kWhite, ui::kCenter, {-78.f, 0.f}, {78.f, 78.f}));
  Label(ad, "Label", "FREE", 44.f, {26.f, 0.f}, {170.f, 74.f});
  view.adButton = ad;

  eng::Object* select = &Decoration(Pill(contents, "Select", kSelect, kBadgeAt, kBadge))->gameObject();
  Label(select, "Label", "SELECT", 42.f, {0.f, 0.f}, kBadge);
  view.selectButton = select;

  // The level label carries the lock badge, which sits on the picture's corner.
  eng::Text* level = Label(contents, "Level", "Level 1", 46.f, kBadgeAt, kBadge);
  Decoration(ui::MakeImage(&level->gameObject(), "Lock", Icon("lock", LockIcon), ui::kWhite, ui::kCenter,
                           kPictureAt - kBadgeAt + vec2(72.f, -62.f), {104.f, 104.f}));
  view.levelText = level;

  // The state a cell has before it is handed an item: dimmed, inert, no marker.
  view.Refresh();
}

template <class View>
ShopItemView* MakeCell(eng::Object* grid, int index) {
  const int column = index % kColumns, row = index / kColumns;
  const vec2 at{(static_cast<float>(column) - (kColumns - 1) * 0.5f) * (kCell.x + kGap.x),
                -kCell.y * 0.5f - static_cast<float>(row) * (kCell.y + kGap.y)};
  Decoration(ui::MakeImage(grid, "Shadow " + std::to_string(index), ui::RoundedPanel(), kCardShadow, ui::kTop,
                           at + vec2(0.f, -10.f), kCell))
      ->setType(eng::ImageType::Sliced);
  eng::UiImage* card = ui::MakeImage(grid, "Cell " + std::to_string(index), Card(), ui::kWhite, ui::kTop, at, kCell);
  card->setType(eng::ImageType::Sliced);
  eng::Object& cell = card->gameObject();
  auto* button = cell.addComponent<eng::Button>();
  // A cell that cannot be used is dimmed through its contents; the card itself stays solid.
  button->setColors(ui::kWhite, {0.85f, 0.85f, 0.9f, 1.f}, ui::kWhite);
  View* view = cell.addComponent<View>();
  view->button = button;
  eng::Ref<ShopItemView> handle(view);
  button->onClick.add([handle] {
    if (ShopItemView* v = handle.get()) v->Click();
  });
  BuildCell(*view, cell);
  return view;
}

void BuildTitleBar(eng::Object* root, UIShop& shop, const std::string& title) {
  eng::Object* bar = eng::Object::create("TitleBar", root);
  eng::RectNode& rect = eng::RectNode::of(*bar);
  rect.setAnchors({0.f, 1.f}, {1.f, 1.f});
  rect.setPivot({0.5f, 1.f});
  rect.setSizeDelta({0.f, kBarHeight});
  rect.setAnchoredPosition({0.f, 0.f});
  eng::UiImage* back = bar->addComponent<eng::UiImage>();
  back->setSprite(ui::White());
  back->setColor(kBar);
  eng::Object* edge = eng::Object::create("Edge", bar);
  eng::RectNode& edgeRect = eng::RectNode::of(*edge);
  edgeRect.setAnchors({0.f, 0.f}, {1.f, 0.f});
  edgeRect.setPivot({0.5f, 1.f});
  edgeRect.setSizeDelta({0.f, 8.f});
  eng::UiImage* line = Decoration(edge->addComponent<eng::UiImage>());
  line->setSprite(ui::White());
  line->setColor(kBarEdge);

  eng::Text* heading = ui::MakeText(bar, "Title", title, 96.f, kTitle, ui::kTop, {0.f, kRowY}, {560.f, 130.f});
  heading->setShadow({0.f, -7.f}, kTitleShadow);

  UIShop* screen = &shop;
  eng::Ref<UIShop> handle(screen);
  eng::UiImage* disc = ui::MakeImage(bar, "Back", ui::Disc(), kBack, ui::kTopLeft, {110.f, kRowY}, {136.f, 136.f});
  disc->gameObject().addComponent<eng::Button>()->onClick.add([handle] {
    if (UIShop* s = handle.get()) s->Close();
  });
  Decoration(
      ui::MakeImage(&disc->gameObject(), "Arrow", BackArrow(), ui::kWhite, ui::kCenter, {0.f, 0.f}, {96.f, 96.f}));

  // The balance sits where the coin HUD shows it, drawn alike, so the two read as one when the
  // HUD is over the shop and the shop still shows it when the HUD has slid away.
  const vec2 pillAt{230.f, -80.f}, pillSize{320.f, 96.f};
  Decoration(ui::MakeImage(bar, "CoinsShadow", ui::RoundedPanel(), kCoinPillShadow, ui::kTopLeft,
                           pillAt + vec2(0.f, -7.f), pillSize))
      ->setType(eng::ImageType::Sliced);
  eng::UiImage* pill =
      Decoration(ui::MakeImage(bar, "Coins", ui::RoundedPanel(), kCoinPill, ui::kTopLeft, pillAt, pillSize));
  pill->setType(eng::ImageType::Sliced);
  eng::Object* coins = &pill->gameObject();
  const vec2 left{0.f, 0.5f};
  shop.coinText = ui::MakeText(coins, "Amount", "0", 64.f, ui::kWhite, left, {195.f, 0.f}, {210.f, 90.f},
                               eng::TextAlign::Left, false);
  shop.coinText->setShadow({0.f, -5.f}, kCoinNumberShadow);
  Decoration(ui::MakeImage(coins, "Coin", Icon("coin", CoinIcon), ui::kWhite, left, {12.f, 2.f}, {114.f, 114.f}));
}

}  // namespace

int ShopArtCount() { return static_cast<int>(std::size(kArt)); }

void MakeShopArt(int index) {
  if (index >= 0 && index < ShopArtCount()) kArt[index]();
}

void BuildShopScene(eng::Scene& scene) {
  const bool fruits = scene.name() == "FruitShop";
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, fruits ? "FruitShop" : "SlicerShop", 0);
  eng::Object* root = &canvas->gameObject();
  UIShop* shop = root->addComponent<UIShop>();

  // The sky covers whatever lies behind and takes the touches meant for it.
  ui::MakeImage(root, "Sky", Sky(), ui::kWhite, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  eng::RectNode::of(*root->findChild("Sky")).stretch();

  const ShopManager* catalogue = KELU_NEED(ShopManager);
  const std::size_t count = !catalogue ? 0 : fruits ? catalogue->Fruits().size() : catalogue->CharacterSkins().size();
  eng::Object* grid = eng::Object::create("Grid", root);
  eng::RectNode::of(*grid).place(ui::kTop, {0.f, kGridTop}, {kColumns * kCell.x + (kColumns - 1) * kGap.x, 0.f},
                                 {0.5f, 1.f});
  // A long catalogue shrinks the grid to stay on a 1080 x 1920 screen.
  const int rows = static_cast<int>((count + kColumns - 1) / kColumns);
  const float height = static_cast<float>(rows) * kCell.y + static_cast<float>(std::max(rows - 1, 0)) * kGap.y;
  const float room = eng::Canvas::kReferenceResolution.y + kGridTop - kGridBottomMargin;
  if (height > room) {
    const float s = room / height;
    grid->transform().setLocalScale({s, s, 1.f});
  }
  for (std::size_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    shop->itemViews.push_back(fruits ? MakeCell<FruitShopItemView>(grid, index)
                                     : MakeCell<CharacterShopItemView>(grid, index));
  }

  BuildTitleBar(root, *shop, fruits ? "FRUITS" : "SLICERS");
}

}  // namespace Kelu
