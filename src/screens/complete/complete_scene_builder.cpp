#include "screens/complete/complete_scene_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "content/icons/icons.h"
#include "core/saturating.h"
#include "content/ui_kit.h"
#include "data/profile.h"
#include "gameplay/asset_manager.h"
#include "gameplay/gameplay.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/painter.h"
#include "platform/ui/picture_size.h"
#include "platform/ui/raster.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/complete/backdrop_dim.h"
#include "screens/complete/mini_xpromo_view.h"
#include "screens/complete/ui_complete.h"
#include "screens/rays.h"

namespace Kelu {
namespace {

using glm::vec2;
using glm::vec4;
using namespace eng::paint;

// ---- Pictures ---------------------------------------------------------------------------------

std::shared_ptr<eng::Sprite> Cached(const std::string& path, const std::function<eng::Bitmap()>& draw) {
  return eng::Sprite::cached(path, [&draw] { return eng::Sprite::fromBitmap(draw()); });
}

// The shared catalogue picture when the content registered one, else drawn here.
std::shared_ptr<eng::Sprite> Picture(const std::string& path, const std::function<eng::Bitmap()>& draw) {
  if (auto sprite = eng::Runtime::current().resources().asset<eng::Sprite>(path)) return sprite;
  return Cached("Generated/" + path, draw);
}

std::shared_ptr<eng::Sprite> CoinSprite() {
  return Picture("Sprites/coin", [] { return CoinIcon(128); });
}
std::shared_ptr<eng::Sprite> VideoSprite() {
  return Picture("Sprites/video", [] { return VideoIcon(128); });
}

const eng::Color kWoodLight = eng::rgba8(236, 178, 104);
const eng::Color kWood = eng::rgba8(204, 136, 68);
const eng::Color kWoodDark = eng::rgba8(150, 92, 42);
const eng::Color kWoodInk = eng::rgba8(92, 50, 20);
const eng::Color kCrateInside = eng::rgba8(112, 66, 34);

// The crate's shelves, in the picture's unit space (y down): tops of the three planks the rows
// stand on, bottom row last.
constexpr float kShelfTop[3] = {0.335f, 0.62f, 0.905f};
constexpr float kPlank = 0.05f;

void Plank(Painter& p, vec2 min, vec2 max) {
  const Shape plank = Box(min, max, 0.012f);
  p.outline(plank, 0.01f, kWoodInk);
  p.fill(plank, Linear({0.f, min.y}, {0.f, max.y}, kWoodLight, kWood));
  // Grain and a lit top edge.
  p.fill(Stroke({{min.x + 0.03f, (min.y + max.y) * 0.5f}, {max.x - 0.2f, (min.y + max.y) * 0.5f + 0.004f}}, 0.004f),
         Solid({kWoodDark.r, kWoodDark.g, kWoodDark.b, 0.45f}));
  p.fill(Box({min.x + 0.01f, min.y + 0.004f}, {max.x - 0.01f, min.y + 0.012f}, 0.004f), Solid({1.f, 1.f, 1.f, 0.28f}));
}

void Nail(Painter& p, vec2 at) {
  p.fill(Circle(at, 0.011f), Solid(kWoodInk));
  p.fill(Circle(at - vec2(0.003f), 0.005f), Solid({1.f, 0.95f, 0.85f, 0.6f}));
}

// The crate's back: the frame's inside in shadow, with its boards. Flat shapes shaded by one
// vertical tint, drawn with the rasteriser since they cover the whole picture.
eng::Bitmap CrateBack(int size) {
  namespace r = eng::raster;
  eng::Bitmap b(size, size);
  const float u = static_cast<float>(size);
  r::fillRoundedRect(b, vec2(0.028f) * u, vec2(0.972f) * u, 0.04f * u, kWoodInk);
  r::fillRoundedRect(b, vec2(0.04f, 0.045f) * u, vec2(0.96f, 0.96f) * u, 0.03f * u, kWood);
  r::fillRoundedRect(b, vec2(0.1f, 0.1f) * u, vec2(0.9f, 0.91f) * u, 0.01f * u, kCrateInside);
  for (float x : {0.3f, 0.5f, 0.7f})
    r::fillRoundedRect(b, vec2(x - 0.004f, 0.1f) * u, vec2(x + 0.004f, 0.91f) * u, 0.f, {0.f, 0.f, 0.f, 0.28f});
  // Shadow the shelves cast on the back.
  for (float top : kShelfTop)
    r::fillRoundedRect(b, vec2(0.1f, top - 0.03f) * u, vec2(0.9f, top) * u, 0.f, {0.f, 0.f, 0.f, 0.18f});
  r::tintVertical(b, {1.08f, 1.08f, 1.08f, 1.f}, {0.72f, 0.72f, 0.72f, 1.f});
  return b;
}

// The crate's front: posts, rails and the shelves' front lips, drawn over the fruit so they sit
// inside the box.
eng::Bitmap CrateFront(int size) {
  Painter p(size);
  for (float x : {0.04f, 0.89f}) {
    const Shape post = Box({x, 0.045f}, {x + 0.07f, 0.96f}, 0.018f);
    p.outline(post, 0.01f, kWoodInk);
    p.fill(post, Linear({x, 0.f}, {x + 0.07f, 0.f}, kWoodLight, kWoodDark));
  }
  Plank(p, {0.03f, 0.04f}, {0.97f, 0.1f});
  for (float top : kShelfTop) Plank(p, {0.06f, top - 0.012f}, {0.94f, top + kPlank});
  for (float y : {0.07f, kShelfTop[0] + 0.02f, kShelfTop[1] + 0.02f, kShelfTop[2] + 0.02f})
    for (float x : {0.075f, 0.925f}) Nail(p, {x, y});
  return p.take();
}

// The large pictures, each under the path the screen asks for, painted at most 512 texels across.
// The crate is painted at the size it is shown on this screen (kCrateSize, 660 canvas units).
constexpr int kLargestPicture = 512;
struct LargePicture {
  const char* path;
  int shownUnits;  // 0: always the largest size
  eng::Bitmap (*paint)(int size);
};
constexpr std::array<LargePicture, 2> kLargePictures = {{
    {"Generated/crate-back", 660, CrateBack},
    {"Generated/crate-front", 660, CrateFront},
}};

// Painted beside the game from the first request on; the first draw takes the picture over.
std::shared_ptr<eng::Sprite> LargeSprite(std::size_t index) {
  const LargePicture& picture = kLargePictures[index];
  return eng::Sprite::cached(picture.path, [&picture] {
    const int size =
        picture.shownUnits > 0 ? std::min(kLargestPicture, eng::pictureTexels(picture.shownUnits)) : kLargestPicture;
    return eng::Sprite::paintedAhead(size, size, [&picture, size] { return picture.paint(size); });
  });
}

// ---- Layout -----------------------------------------------------------------------------------

constexpr float kCrateSize = 660.f;
constexpr float kCellSize = 150.f;
const vec4 kDim{0.05f, 0.02f, 0.12f, 0.f};
const vec4 kTag{0.14f, 0.07f, 0.22f, 0.78f};
const vec4 kShineGold{1.f, 0.88f, 0.45f, 0.75f};

// Soft gold rays behind something worth a look, turned by the screen.
Rays* GoldRays(eng::Object* parent, const std::string& name, vec2 at, float size) {
  eng::Object* node = ui::MakeNode(parent, name, ui::kCenter, at, {size, size});
  auto* rays = node->addComponent<Rays>();
  rays->setColor(kShineGold);
  return rays;
}

// The centre of cell `i` of the row on shelf `shelf`, in the box node's space.
vec2 CellCentre(int shelf, int i) {
  const float inner = 0.78f / COMPLETE_BOX_CELLS;
  const float ux = 0.11f + inner * (static_cast<float>(i) + 0.5f);
  const float uy = kShelfTop[shelf] - 0.095f;
  return {(ux - 0.5f) * kCrateSize, (0.5f - uy) * kCrateSize};
}

eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

// The crate's front is see-through but for its posts, rails and shelf lips: it is drawn as strips
// of its picture that hold all of them and little else, rows of the rails and lips and the posts
// between them, so the fruit under it do not pay for a second layer of texels over the whole box.
// The strips meet without overlapping, each showing the picture exactly where the whole of it would.
struct Strip {
  float x0, y0, x1, y1;  // the picture's unit space, y down
};
constexpr float kPosts[2][2] = {{0.025f, 0.125f}, {0.875f, 0.975f}};
constexpr std::array<Strip, 4> kRails = {{{0.015f, 0.025f, 0.985f, 0.115f},
                                          {0.025f, kShelfTop[0] - 0.027f, 0.975f, kShelfTop[0] + 0.065f},
                                          {0.025f, kShelfTop[1] - 0.027f, 0.975f, kShelfTop[1] + 0.065f},
                                          {0.025f, kShelfTop[2] - 0.027f, 0.975f, 0.98f}}};

void CrateFront(eng::Object* boxNode, const std::shared_ptr<eng::Sprite>& picture) {
  eng::Object* front = ui::MakeNode(boxNode, "CrateFront", ui::kCenter, {0.f, 0.f}, {kCrateSize, kCrateSize});
  const int texels = picture->width();
  const float t = static_cast<float>(texels);
  int made = 0;
  auto strip = [&](float x0, float y0, float x1, float y1) {
    // Whole texels, so neighbours share their edge.
    const int tx0 = static_cast<int>(std::lround(x0 * t)), ty0 = static_cast<int>(std::lround(y0 * t));
    const int tx1 = static_cast<int>(std::lround(x1 * t)), ty1 = static_cast<int>(std::lround(y1 * t));
    if (tx1 <= tx0 || ty1 <= ty0) return;
    auto part = std::make_shared<eng::Sprite>(picture->sharedTexture(), glm::ivec4(tx0, ty0, tx1 - tx0, ty1 - ty0));
    const vec2 lo = vec2(static_cast<float>(tx0), static_cast<float>(ty0)) / t;
    const vec2 hi = vec2(static_cast<float>(tx1), static_cast<float>(ty1)) / t;
    const vec2 centre{((lo.x + hi.x) * 0.5f - 0.5f) * kCrateSize, (0.5f - (lo.y + hi.y) * 0.5f) * kCrateSize};
    Decoration(ui::MakeImage(front, "Strip" + std::to_string(made++), std::move(part), ui::kWhite, ui::kCenter, centre,
                             (hi - lo) * kCrateSize));
  };
  for (std::size_t i = 0; i < kRails.size(); ++i) {
    const Strip& rail = kRails[i];
    strip(rail.x0, rail.y0, rail.x1, rail.y1);
    if (i + 1 < kRails.size())
      for (const auto& post : kPosts) strip(post[0], rail.y1, post[1], kRails[i + 1].y0);
  }
}

eng::UiImage* Fruit(eng::Object* parent, const std::string& name, vec2 at, float size) {
  eng::UiImage* image = Decoration(ui::MakeImage(parent, name, nullptr, ui::kWhite, ui::kCenter, at, {size, size}));
  image->setPreserveAspect(true);
  return image;
}

// A chunky rounded button: the face stands on a darker base, with a lit band on top. The
// button's own image is the base, so hiding the button hides all of it.
eng::Button* BigButton(eng::Object* parent, const std::string& name, const std::string& label, vec4 color, vec2 at,
                       vec2 size, std::function<void()> onClick) {
  const vec4 base{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, color.a};
  eng::Button* button = ui::MakeButton(parent, name, "", base, ui::kCenter, at, size, std::move(onClick));
  eng::UiImage* face = Decoration(ui::MakeImage(&button->gameObject(), "Face", ui::RoundedPanel(), color, ui::kCenter,
                                                {0.f, 8.f}, {size.x, size.y - 16.f}));
  face->setType(eng::ImageType::Sliced);
  button->setTargetGraphic(face);
  eng::UiImage* band = Decoration(ui::MakeImage(&face->gameObject(), "Shine", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.2f},
                                                ui::kCenter, {0.f, size.y * 0.2f}, {size.x - 40.f, size.y * 0.34f}));
  band->setType(eng::ImageType::Sliced);
  if (!label.empty())
    ui::MakeText(&face->gameObject(), "Label", label, size.y * 0.42f, ui::kWhite, ui::kCenter, {0.f, 0.f}, size);
  return button;
}

// The face of a button made by BigButton, where its pictures and labels go.
eng::Object* Face(eng::Button* button) { return button->gameObject().findChild("Face"); }

// A button with the video badge at its left and its label in `text`.
eng::Button* VideoButton(eng::Object* parent, const std::string& name, vec4 color, vec2 at, vec2 size,
                         std::function<void()> onClick, eng::Text** text) {
  eng::Button* button = BigButton(parent, name, "", color, at, size, std::move(onClick));
  eng::Object* face = Face(button);
  const float badge = size.y * 0.7f;
  Decoration(ui::MakeImage(face, "Video", VideoSprite(), ui::kWhite, ui::kCenter,
                           {-size.x * 0.5f + badge * 0.5f + 30.f, 4.f}, {badge, badge}))
      ->setPreserveAspect(true);
  *text = ui::MakeText(face, "Label", "", size.y * 0.4f, ui::kWhite, ui::kCenter, {badge * 0.5f, 0.f},
                       {size.x - badge - 40.f, size.y});
  return button;
}

eng::Text* CoinAmount(eng::Object* parent, const std::string& name, vec2 at, float fontSize) {
  eng::Text* text = ui::MakeText(parent, name, "0", fontSize, ui::kGold, ui::kCenter, at, {360.f, fontSize * 1.4f},
                                 eng::TextAlign::Left);
  // The coin sits left of the number, inside the text's node so they show and hide together.
  Decoration(ui::MakeImage(&text->gameObject(), "Coin", CoinSprite(), ui::kWhite, {0.f, 0.5f}, {-fontSize * 0.7f, 0.f},
                           {fontSize * 1.1f, fontSize * 1.1f}))
      ->setPreserveAspect(true);
  return text;
}

// The half-dimmed play field shows through this screen, and its level and score labels sit right
// behind the screen's own: they fade away while the screen is up.
class PlayLabelsAside : public eng::Component {
 public:
  static constexpr float kFade = 0.25f;

  void onEnable() override {
    Gameplay* gameplay = Gameplay::Instance();
    if (!gameplay) return;
    eng::Text* labels[] = {gameplay->levelText, gameplay->scoreText, gameplay->comboText,
                           gameplay->perfectText ? gameplay->perfectText->getComponent<eng::Text>() : nullptr};
    for (eng::Text* label : labels)
      if (label)
        eng::Tweens::to([label] { return label->alpha(); }, [label](float a) { label->setAlpha(a); }, 0.f, kFade)
            .setTarget(label);
  }
};

void BuildBox(eng::Object* panel, UIComplete& screen) {
  eng::Object* boxNode = ui::MakeNode(panel, "Box", ui::kCenter, {0.f, 30.f}, {kCrateSize, kCrateSize});
  screen.box = boxNode->addComponent<eng::Group>();
  // The crate's back is opaque within its inscribed circle (0.47 of its side): the rays need not
  // be drawn under it.
  constexpr float kBoxShine = 1150.f;
  Rays* boxRays = GoldRays(boxNode, "BoxShine", {0.f, 0.f}, kBoxShine);
  boxRays->setHole(0.46f * kCrateSize / (0.5f * kBoxShine));
  screen.boxShine = boxRays;
  Decoration(ui::MakeImage(boxNode, "CrateBack", LargeSprite(0), ui::kWhite, ui::kCenter, {0.f, 0.f},
                           {kCrateSize, kCrateSize}));
  // Shelf 0 is the top one; the rows fill from the bottom.
  std::vector<eng::Ref<eng::UiImage>>* rows[3] = {&screen.top, &screen.mid, &screen.bot};
  for (int shelf = 0; shelf < 3; ++shelf)
    for (int i = 0; i < COMPLETE_BOX_CELLS; ++i)
      rows[shelf]->emplace_back(
          Fruit(boxNode, "Cell" + std::to_string(shelf) + std::to_string(i), CellCentre(shelf, i), kCellSize));
  CrateFront(boxNode, LargeSprite(1));

  // The side fruits start beside the crate and drop into its middle.
  for (int i = 0; i < COMPLETE_SIDE_FRUITS; ++i) {
    const float y = 260.f - 170.f * static_cast<float>(i);
    const float wobble = (i % 2 == 0) ? 0.f : 50.f;
    screen.left.emplace_back(Fruit(boxNode, "Left" + std::to_string(i), {-470.f + wobble, y}, 130.f));
    screen.right.emplace_back(Fruit(boxNode, "Right" + std::to_string(i), {470.f - wobble, y - 60.f}, 130.f));
  }

  eng::UiImage* tag = Decoration(ui::MakeImage(boxNode, "PriceTag", ui::RoundedPanel(), kTag, ui::kCenter,
                                               {0.f, -kCrateSize * 0.5f - 80.f}, {340.f, 110.f}));
  tag->setType(eng::ImageType::Sliced);
  screen.priceText = CoinAmount(&tag->gameObject(), "Price", {150.f, 0.f}, 72.f);
}

void BuildReward(eng::Object* panel, UIComplete& screen) {
  eng::Object* group = ui::MakeNode(panel, "CoinGroup", ui::kCenter, {0.f, 60.f}, {420.f, 420.f});
  screen.coinGroup = &eng::RectNode::of(*group);
  screen.coinShine = GoldRays(group, "CoinShine", {0.f, 0.f}, 1050.f);
  Decoration(ui::MakeImage(group, "Coin", CoinSprite(), ui::kWhite, ui::kCenter, {0.f, 0.f}, {340.f, 340.f}))
      ->setPreserveAspect(true);
  screen.earnCoinText =
      ui::MakeText(group, "EarnCoin", "+0", 130.f, ui::kGold, ui::kCenter, {0.f, -290.f}, {700.f, 170.f});

  UIComplete* s = &screen;
  eng::Text* label = nullptr;
  screen.x3Button = VideoButton(
      panel, "X3Button", ui::kPink, {0.f, -560.f}, {640.f, 180.f}, [s] { s->X3(); }, &label);
  screen.xText = label;
  screen.nextButton =
      BigButton(panel, "NextButton", "NEXT", ui::kBlue, {0.f, -770.f}, {380.f, 130.f}, [s] { s->NoThank(); });
  screen.sellButton =
      BigButton(panel, "SellButton", "SELL", ui::kGreen, {0.f, -600.f}, {560.f, 180.f}, [s] { s->Sell(); });

  // The burst starts at the reward; the coins end at the coin counter in the top-left corner.
  eng::Object* burst = ui::MakeNode(panel, "Coins", ui::kCenter, {0.f, 60.f}, {0.f, 0.f});
  for (int i = 0; i < COMPLETE_BURST_COINS; ++i) {
    eng::UiImage* coin = Decoration(ui::MakeImage(burst, "Coin" + std::to_string(i), CoinSprite(), ui::kWhite,
                                                  ui::kCenter, {0.f, 0.f}, {96.f, 96.f}));
    coin->setPreserveAspect(true);
    coin->gameObject().setActive(false);
    screen.coins.emplace_back(&coin->rectNode());
  }
  screen.coinPoint = &eng::RectNode::of(*ui::MakeNode(burst, "CoinPoint", ui::kCenter, {-430.f, 824.f}, {10.f, 10.f}));
}

// The promotion tile: the video on top, the title and the incentive text under it; a tap
// anywhere on it opens the promoted app's page.
MiniXPromoView* BuildPromoTile(eng::Object* page) {
  eng::Object* tile = ui::MakeNode(page, "MiniXPromoView", ui::kBottom, {0.f, 360.f}, {584.f, 660.f});
  auto* view = tile->addComponent<MiniXPromoView>();
  view->popup = &eng::RectNode::of(*tile);
  eng::Button* frame =
      ui::MakeButton(tile, "Frame", "", ui::kWhite, ui::kCenter, {0.f, 0.f}, {584.f, 660.f}, [view] { view->Click(); });
  eng::RectNode::of(frame->gameObject()).stretch();
  eng::Object* face = &frame->gameObject();
  view->rawImage =
      Decoration(ui::MakeImage(face, "Video", nullptr, ui::kWhite, ui::kTop, {0.f, -190.f}, {544.f, 340.f}));
  view->title = ui::MakeText(face, "Title", "", 56.f, ui::kInk, ui::kBottom, {0.f, 210.f}, {544.f, 80.f},
                             eng::TextAlign::Center, false);
  view->incentiveText = ui::MakeText(face, "IncentiveText", "", 40.f, ui::kPink, ui::kBottom, {0.f, 100.f},
                                     {544.f, 120.f}, eng::TextAlign::Center, false);
  return view;
}

UnlockItem* BuildUnlockPage(eng::Object* root) {
  eng::Object* page = ui::MakeFullNode(root, "UnlockPage");
  auto* unlock = page->addComponent<UnlockItem>();
  unlock->group = page->addComponent<eng::Group>();
  unlock->title =
      ui::MakeText(page, "Title", "NEW SLICER", 120.f, ui::kGold, ui::kCenter, {0.f, 640.f}, {1000.f, 170.f});
  unlock->shine = &GoldRays(page, "Shine", {0.f, 170.f}, 1000.f)->rectNode();
  // The picture keeps its fitted size in a frame shown at twice that.
  eng::Object* frame = ui::MakeNode(page, "ItemFrame", ui::kCenter, {0.f, 170.f}, {256.f, 256.f});
  frame->transform().setLocalScale(glm::vec3(2.f));
  unlock->itemImage =
      Decoration(ui::MakeImage(frame, "Item", nullptr, ui::kWhite, ui::kCenter, {0.f, 0.f}, {256.f, 256.f}));
  unlock->priceText = CoinAmount(page, "Price", {150.f, -240.f}, 84.f);

  eng::Button* main =
      BigButton(page, "UnlockButton", "", ui::kGreen, {0.f, -470.f}, {600.f, 180.f}, [unlock] { unlock->Unlock(); });
  unlock->buttonText =
      ui::MakeText(Face(main), "Label", "UNLOCK", 76.f, ui::kWhite, ui::kCenter, {0.f, 0.f}, {600.f, 180.f});
  eng::Button* decline = ui::MakeButton(page, "NoThanks", "", {1.f, 1.f, 1.f, 0.f}, ui::kCenter, {0.f, -690.f},
                                        {420.f, 110.f}, [unlock] { unlock->Next(); });
  ui::MakeText(&decline->gameObject(), "Label", "No thanks", 60.f, {1.f, 1.f, 1.f, 0.8f}, ui::kCenter, {0.f, 0.f},
               {420.f, 110.f});
  return unlock;
}

}  // namespace

void BuildCompleteScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Complete", 0);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive, so the screen wakes with its references in place.
  root->setActive(false);
  auto* screen = root->addComponent<UIComplete>();
  // A fresh screen for every won level: nothing of the last showing is reset.
  screen->aliveAfterClose = false;

  eng::Object* back = ui::MakeNode(root, "Background", ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  eng::RectNode::of(*back).stretch();
  auto* dim = back->addComponent<BackdropDim>();
  dim->setColor(kDim);
  screen->background = dim;
  root->addComponent<PlayLabelsAside>();

  eng::Object* page = ui::MakeFullNode(root, "CollectPage");
  screen->collectPage = page;
  eng::Object* panel = ui::MakeNode(page, "CompleteRT", ui::kCenter, {0.f, 0.f}, {1080.f, 1920.f});
  screen->completeRT = &eng::RectNode::of(*panel);
  screen->levelText =
      ui::MakeText(panel, "LevelText", "LEVEL 0", 116.f, ui::kGold, ui::kCenter, {0.f, 780.f}, {1000.f, 160.f});
  screen->scoreText =
      ui::MakeText(panel, "ScoreText", "0", 170.f, ui::kWhite, ui::kCenter, {0.f, 610.f}, {1000.f, 220.f});
  eng::UiImage* best =
      Decoration(ui::MakeImage(panel, "BestPill", ui::RoundedPanel(), kTag, ui::kCenter, {0.f, 470.f}, {400.f, 90.f}));
  best->setType(eng::ImageType::Sliced);
  ui::MakeText(&best->gameObject(), "BestLabel", "BEST", 52.f, {1.f, 1.f, 1.f, 0.7f}, ui::kCenter, {-90.f, 0.f},
               {180.f, 90.f});
  screen->bestText =
      ui::MakeText(&best->gameObject(), "BestText", "0", 56.f, ui::kWhite, ui::kCenter, {80.f, 0.f}, {200.f, 90.f});

  BuildBox(panel, *screen);
  BuildReward(panel, *screen);

  // The promotion tile under the panel; it hides itself until a promotion video is ready, which
  // never happens while the promotion is switched off.
  screen->miniXPromoView = BuildPromoTile(page);

  screen->unlockPage = BuildUnlockPage(root);
  // The crate's back is opaque but for its rounded rim.
  auto* hole = root->addComponent<DimUnderBox>();
  hole->dim = dim;
  hole->box = screen->box;
  hole->opaqueShare = 0.88f;
  root->setActive(true);
}

// ---- Painted ahead ----------------------------------------------------------------------------

void PaintCompletePicturesAhead() {
  CoinSprite();
  VideoSprite();
  for (std::size_t i = 0; i < kLargePictures.size(); ++i) LargeSprite(i);
  Profile* profile = Profile::Exists() ? Profile::Instance() : nullptr;
  if (!profile) return;
  // The box's rows may hold fruit of levels played before this run.
  if (AssetManager* assets = AssetManager::Exists() ? AssetManager::Instance() : nullptr)
    if (const std::vector<FruitStack>* stacks = profile->Stacks())
      for (const FruitStack& stack : *stacks) assets->GetFruit(stack.fruit);
  // The offer after a win, which moves the level on; coins the screen credits are asked for there.
  UnlockItem::PaintOfferAhead(profile->CoinAmount(), SaturatingAdd(profile->Level(), 1));
}

}  // namespace Kelu
