#include "screens/home/home_scene_builder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "content/ui_kit.h"
#include "core/layers.h"
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/group.h"
#include "platform/ui/picture_size.h"
#include "platform/ui/raster.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/home/home_fruit_decor.h"
#include "screens/home/ui_home.h"

namespace Kelu {
namespace {

using glm::vec2;
using glm::vec4;

constexpr vec4 kTitle{1.f, 0.86f, 0.28f, 1.f};
constexpr vec4 kPlum{0.3f, 0.09f, 0.34f, 1.f};
constexpr vec4 kDrop{0.f, 0.f, 0.f, 0.3f};
constexpr vec4 kIconShadow{0.f, 0.f, 0.f, 0.22f};
constexpr vec4 kBadge{0.95f, 0.2f, 0.28f, 1.f};
constexpr vec4 kSlicerShop{1.f, 0.4f, 0.52f, 1.f};
constexpr vec4 kFruitShop{0.3f, 0.8f, 0.4f, 1.f};
constexpr vec4 kSettings{0.58f, 0.42f, 0.9f, 1.f};
constexpr vec4 kRate{1.f, 0.72f, 0.16f, 1.f};
constexpr vec4 kSocial{0.24f, 0.42f, 0.82f, 1.f};
// The fruit ring behind the title: how steeply and from how far its camera looks at it, and how
// high on the screen it sits.
constexpr float kStagePitch = 22.f;
constexpr float kStageDistance = 12.6f;
constexpr float kStageHeight = 0.41f;

// ---- Procedural icons ------------------------------------------------------------------------
// Shapes are distance functions in unit coordinates (0..1 across the square picture, y down),
// negative inside; a pixel's coverage comes from its distance to the edge.
using Sdf = std::function<float(vec2)>;

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

float Segment(vec2 p, vec2 a, vec2 b, float width) {
  const vec2 pa = p - a, ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - width * 0.5f;
}

float Polyline(vec2 p, const std::vector<vec2>& points, float width) {
  float d = 1e9f;
  for (std::size_t i = 1; i < points.size(); ++i) d = std::min(d, Segment(p, points[i - 1], points[i], width));
  return d;
}

float Box(vec2 p, vec2 centre, vec2 half, float radius) {
  const vec2 q = glm::abs(p - centre) - half + radius;
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - radius;
}

// Exact distance to a simple polygon.
float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const vec2 e = v[j] - v[i], w = p - v[i];
    const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

vec2 Turn(vec2 p, vec2 pivot, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  const vec2 q = p - pivot;
  return pivot + vec2(c * q.x - s * q.y, s * q.x + c * q.y);
}

// Paints `shape`, whose unit square spans `side` pixels from `origin`, over the bitmap.
void FillAt(eng::Bitmap& b, const Sdf& shape, vec4 color, vec2 origin, float side) {
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const vec2 unit = (vec2(static_cast<float>(x), static_cast<float>(y)) + 0.5f - origin) / side;
      const float coverage = std::clamp(0.5f - shape(unit) * side, 0.f, 1.f);
      if (coverage > 0.f) eng::raster::blend(b, x, y, color, coverage);
    }
}

// A `size` x `size` picture painted beside the game while the scene builds (about 20 ms of
// painting in all here, on one core; the screen's first frame waits only for what is left);
// the drawing is kept to paint it again if its pixels are needed after the upload.
std::shared_ptr<eng::Sprite> Cached(const std::string& name, int width, int height, std::function<eng::Bitmap()> draw) {
  return eng::Sprite::cached("Generated/home-" + name,
                             [&] { return eng::Sprite::paintedAhead(width, height, std::move(draw)); });
}

std::shared_ptr<eng::Sprite> Cached(const std::string& name, int size, std::function<eng::Bitmap()> draw) {
  return Cached(name, size, size, std::move(draw));
}

float Gear(vec2 p) {
  const vec2 c{0.5f, 0.5f};
  float d = Circle(p, c, 0.27f);
  for (int i = 0; i < 8; ++i) {
    const vec2 q = Turn(p, c, static_cast<float>(i) * 0.785398f);
    d = std::min(d, Box(q, {0.5f, 0.17f}, {0.075f, 0.09f}, 0.03f));
  }
  return std::max(d, -Circle(p, c, 0.11f));
}

float Cart(vec2 p) {
  float d = Polyline(p, {{0.12f, 0.24f}, {0.24f, 0.24f}, {0.35f, 0.66f}, {0.78f, 0.66f}}, 0.075f);
  d = std::min(d, Polygon(p, {{0.26f, 0.33f}, {0.86f, 0.33f}, {0.78f, 0.58f}, {0.33f, 0.58f}}) - 0.02f);
  d = std::min(d, Circle(p, {0.4f, 0.8f}, 0.07f));
  d = std::min(d, Circle(p, {0.72f, 0.8f}, 0.07f));
  // Slats in the basket.
  d = std::max(d, -Segment(p, {0.47f, 0.38f}, {0.47f, 0.53f}, 0.035f));
  d = std::max(d, -Segment(p, {0.62f, 0.38f}, {0.62f, 0.53f}, 0.035f));
  return d;
}

float Bag(vec2 p) {
  float d = Box(p, {0.5f, 0.61f}, {0.28f, 0.24f}, 0.06f);
  const float handle = std::abs(Circle(p, {0.5f, 0.37f}, 0.13f)) - 0.035f;
  d = std::min(d, std::max(handle, p.y - 0.38f));
  // An apple cut out of the bag's front.
  const float apple =
      std::min({Circle(p, {0.445f, 0.67f}, 0.095f), Circle(p, {0.555f, 0.67f}, 0.095f),
                Segment(p, {0.5f, 0.6f}, {0.505f, 0.52f}, 0.035f), Segment(p, {0.535f, 0.53f}, {0.6f, 0.49f}, 0.055f)});
  return std::max(d, -apple);
}

float Star(vec2 p) {
  std::vector<vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float a = static_cast<float>(i) * 0.628319f;
    const float r = i % 2 == 0 ? 0.39f : 0.165f;
    points.push_back({0.5f + r * std::sin(a), 0.54f - r * std::cos(a)});
  }
  return Polygon(p, points) - 0.02f;
}

float Social(vec2 p) {
  const float stem =
      Polyline(p, {{0.55f, 0.86f}, {0.55f, 0.42f}, {0.565f, 0.31f}, {0.62f, 0.24f}, {0.72f, 0.22f}}, 0.13f);
  return std::min(stem, Segment(p, {0.41f, 0.5f}, {0.69f, 0.5f}, 0.12f));
}

// ---- Round buttons ------------------------------------------------------------------------------
// A round button is drawn as two pictures painted in its colour at its size: the face with its
// drop shadow and shine, and the icon with its shadow. Drawn as five layers (shadow, face, shine,
// icon shadow, icon) the five buttons cost a software rasteriser twice the pixels.

struct RoundButtonArt {
  const char* name;
  vec4 color;
  float (*icon)(vec2);
  float diameter;  // canvas units
};

constexpr float kShop = 220.f;
constexpr float kSmall = 140.f;
constexpr RoundButtonArt kSlicerShopArt{"SlicerShopButton", kSlicerShop, Cart, kShop};
constexpr RoundButtonArt kFruitShopArt{"FruitShopButton", kFruitShop, Bag, kShop};
constexpr RoundButtonArt kSettingsArt{"SettingsButton", kSettings, Gear, kSmall};
constexpr RoundButtonArt kRateArt{"RateButton", kRate, Star, kSmall};
constexpr RoundButtonArt kSocialArt{"SocialButton", kSocial, Social, kSmall};
constexpr const RoundButtonArt* kRoundButtons[] = {&kSlicerShopArt, &kFruitShopArt, &kSettingsArt, &kRateArt,
                                                   &kSocialArt};

// The face picture spans this much of the diameter, so that the shadow under it fits; the face's
// middle is the picture's.
constexpr float kFaceSpan = 1.1f;
// The icon's picture: its width and height in diameters, and how far its middle sits above the
// face's. The icon is at its top, its shadow at its bottom.
constexpr float kIconWidth = 0.62f;
constexpr float kIconHeight = 0.66f;
constexpr float kIconRise = 0.03f;

// The face: a darker rim below, light from above, the button's colour; the shadow under it and a
// soft highlight over its upper half.
std::shared_ptr<eng::Sprite> FaceSprite(const RoundButtonArt& art) {
  const int size = eng::pictureTexels(static_cast<int>(std::lround(art.diameter * kFaceSpan)));
  return Cached(std::string(art.name) + "-face", size, [art, size] {
    const float u = static_cast<float>(size) / kFaceSpan;  // texels per diameter
    const float margin = (kFaceSpan - 1.f) * 0.5f;         // diameters from the edge to the face
    eng::Bitmap b(size, size);
    FillAt(
        b,
        [margin](vec2 p) {
          return Circle(p, {0.5f + margin, 0.57f + margin}, 0.48f);
        },
        kDrop, vec2(0.f), u);
    // The face is painted on its own square of the diameter, as a picture of its own would be.
    const int n = static_cast<int>(std::lround(u));
    const float k = static_cast<float>(n) / 192.f;
    eng::Bitmap face(n, n);
    eng::raster::fillCircle(face, vec2(96.f, 101.f) * k, 90.f * k, {0.68f, 0.68f, 0.7f, 1.f});
    eng::raster::fillCircle(face, vec2(96.f, 91.f) * k, 85.f * k, {1.f, 1.f, 1.f, 1.f});
    eng::raster::tintVertical(face, {1.f, 1.f, 1.f, 1.f}, {0.84f, 0.84f, 0.86f, 1.f});
    const int at = (size - n) / 2;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const vec4 c = face.pixel(x, y);
        if (c.a > 0.f) eng::raster::blend(b, at + x, at + y, vec4(glm::vec3(c) * glm::vec3(art.color), c.a), 1.f);
      }
    // The highlight's square is 0.92 of the face, raised by 0.04.
    FillAt(
        b,
        [](vec2 p) {
          return Circle(vec2(p.x, 0.5f + (p.y - 0.5f) * 2.2f), {0.5f, 0.12f}, 0.26f) * 0.5f;
        },
        {1.f, 1.f, 1.f, 0.22f}, vec2(margin + 0.04f, margin) * u, 0.92f * u);
    return b;
  });
}

std::shared_ptr<eng::Sprite> IconSprite(const RoundButtonArt& art) {
  const int width = eng::pictureTexels(static_cast<int>(std::lround(art.diameter * kIconWidth)));
  const int height = static_cast<int>(std::lround(static_cast<float>(width) * kIconHeight / kIconWidth));
  return Cached(std::string(art.name) + "-icon", width, height, [art, width, height] {
    eng::Bitmap b(width, height);
    const float w = static_cast<float>(width);
    FillAt(b, art.icon, kIconShadow, {0.f, static_cast<float>(height) - w}, w);
    FillAt(b, art.icon, {1.f, 1.f, 1.f, 1.f}, vec2(0.f), w);
    return b;
  });
}

std::shared_ptr<eng::Sprite> BadgeSprite() {
  return Cached("badge", 96, [] {
    eng::Bitmap b(96, 96);
    eng::raster::fillCircle(b, {48.f, 48.f}, 46.f, {1.f, 1.f, 1.f, 1.f});
    eng::raster::fillCircle(b, {48.f, 48.f}, 39.f, kBadge);
    return b;
  });
}

// ---- Parts -------------------------------------------------------------------------------------

// Breathes the node's scale while it is shown.
class Pulse : public eng::Component {
 public:
  float amount = 0.08f;
  float period = 0.6f;

  void onEnable() override {
    transform().setLocalScale(glm::vec3(1.f));
    tween_ = eng::Tweens::scale(transform(), 1.f + amount, period)
                 .setEase(eng::Ease::InOutSine)
                 .setLoops(-1, eng::LoopType::Yoyo);
  }
  void onDisable() override {
    tween_.kill();
    transform().setLocalScale(glm::vec3(1.f));
  }

 private:
  eng::Tween tween_;
};

eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

struct Outlined {
  eng::Object* node;
  eng::Text* face;
};

// Text with a solid rim round every glyph and, if asked, a drop shadow below.
Outlined OutlinedText(eng::Object* parent, const std::string& name, const std::string& text, float size, vec4 color,
                      vec2 anchor, vec2 position, vec2 box, float outline, bool drop) {
  eng::Object* node = ui::MakeNode(parent, name, anchor, position, box);
  eng::Text* face =
      ui::MakeText(node, "Face", text, size, color, ui::kCenter, {0.f, 0.f}, box, eng::TextAlign::Center, false);
  face->setOutline(outline, kPlum);
  if (drop) face->setShadow({0.f, -outline * 1.8f}, kDrop);
  return {node, face};
}

struct RoundButton {
  eng::Button* button;
  eng::Object* node;
};

// The button's own image only takes the touches: see-through, it is never drawn.
RoundButton MakeRoundButton(eng::Object* parent, const RoundButtonArt& art, vec2 anchor, vec2 position,
                            std::function<void()> onClick) {
  const float d = art.diameter;
  eng::UiImage* hit = ui::MakeImage(parent, art.name, nullptr, {1.f, 1.f, 1.f, 0.f}, anchor, position, {d, d});
  eng::Object* node = &hit->gameObject();
  eng::UiImage* face = Decoration(
      ui::MakeImage(node, "Face", FaceSprite(art), ui::kWhite, ui::kCenter, {0.f, 0.f}, vec2(d * kFaceSpan)));
  auto* button = node->addComponent<eng::Button>();
  button->setTargetGraphic(face);
  button->setColors(ui::kWhite, {0.85f, 0.85f, 0.85f, 1.f}, {0.7f, 0.7f, 0.7f, 0.6f});
  button->setPressedScale(0.92f);
  if (onClick) button->onClick.add(std::move(onClick));
  Decoration(ui::MakeImage(node, "Icon", IconSprite(art), ui::kWhite, ui::kCenter, {0.f, d * kIconRise},
                           vec2(kIconWidth, kIconHeight) * d));
  return {button, node};
}

struct Badge {
  eng::Object* node;
  eng::Text* amount;
};

Badge MakeBadge(eng::Object* button, float diameter) {
  const float size = diameter * 0.36f;
  eng::UiImage* disc = Decoration(
      ui::MakeImage(button, "Notification", BadgeSprite(), ui::kWhite, {0.86f, 0.86f}, {0.f, 0.f}, {size, size}));
  eng::Text* amount = ui::MakeText(&disc->gameObject(), "Amount", "0", size * 0.56f, ui::kWhite, ui::kCenter,
                                   {0.f, size * 0.02f}, {size, size}, eng::TextAlign::Center, false);
  return {&disc->gameObject(), amount};
}

// The stage of the fruit column: far from the play field and on the interface's layer, which
// only its own camera draws, after the play field and under the screen's controls.
eng::Object* BuildFruitStage(eng::Object* root, const HomeFruitDecor& decor) {
  eng::Object* stage = eng::Object::create("FruitStage", root);
  stage->setLayer(Layers::UI);
  stage->transform().setLocalPosition({100.f, 0.f, 0.f});
  // The camera looks down on the ring's middle at kStagePitch, then tilts further down so that the ring
  // sits at kStageHeight of the screen (0 the middle, 1 the top edge), where the title is.
  const float fov = 30.f;
  const float pitch = glm::radians(kStagePitch);
  const glm::vec3 middle{0.f, static_cast<float>(decor.rows - 1) * 0.1f * 0.5f, 0.f};
  const glm::vec3 forward{0.f, -std::sin(pitch), std::cos(pitch)};
  const float up = glm::degrees(std::atan(kStageHeight * std::tan(glm::radians(fov * 0.5f))));
  eng::Object* eye = eng::Object::create("Camera", stage);
  eye->setLayer(Layers::UI);
  eye->transform().setLocalPosition(middle - forward * kStageDistance);
  eye->transform().setLocalEulerAngles({kStagePitch + up, 0.f, 0.f});
  auto* camera = eye->addComponent<eng::Camera>();
  camera->fieldOfView = fov;
  camera->clearFlags = eng::CameraClear::DepthOnly;
  camera->cullingMask = static_cast<uint32_t>(Layers::UIMask);
  camera->nearClipPlane = kStageDistance * 0.5f;
  camera->farClipPlane = kStageDistance * 1.5f;
  camera->depth = 1.f;
  return stage;
}

}  // namespace

void PaintHomePicturesAhead() {
  for (const RoundButtonArt* art : kRoundButtons) {
    FaceSprite(*art);
    IconSprite(*art);
  }
  BadgeSprite();
}

void BuildHomeScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Home", 0);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive: the screen reads its references when it first becomes active.
  root->setActive(false);
  auto* home = root->addComponent<UIHome>();

  eng::Object* content = ui::MakeFullNode(root, "Content");
  auto* group = content->addComponent<eng::Group>();

  // Title and ribbon in the upper third, under the play field's score.
  OutlinedText(content, "Title", "ZANDOR", 220.f, kTitle, ui::kTop, {0.f, -560.f}, {1000.f, 260.f}, 11.f, true);
  eng::Object* ribbon = ui::MakeNode(content, "Ribbon", ui::kTop, {0.f, -725.f}, {560.f, 92.f});
  Decoration(ui::MakeImage(ribbon, "Shadow", ui::RoundedPanel(), kDrop, ui::kCenter, {0.f, -8.f}, {560.f, 92.f}))
      ->setType(eng::ImageType::Sliced);
  Decoration(ui::MakeImage(ribbon, "Back", ui::RoundedPanel(), kSlicerShop, ui::kCenter, {0.f, 0.f}, {560.f, 92.f}))
      ->setType(eng::ImageType::Sliced);
  ui::MakeText(ribbon, "Label", "FRUIT SLICER", 54.f, ui::kWhite, ui::kCenter, {0.f, 2.f}, {540.f, 92.f});

  // The hint to tap, above the shop buttons; its rim fades with it.
  Outlined hint = OutlinedText(content, "Hint", "TAP TO PLAY", 88.f, ui::kWhite, ui::kBottom, {0.f, 540.f},
                               {900.f, 140.f}, 6.f, false);
  hint.node->addComponent<Pulse>();
  hint.face->setShadow({0.f, -12.f}, kDrop);

  // The two shops at the bottom, with their badges and labels.
  RoundButton slicer =
      MakeRoundButton(content, kSlicerShopArt, ui::kBottom, {-210.f, 250.f}, [home] { home->SlicerShop(); });
  RoundButton fruit =
      MakeRoundButton(content, kFruitShopArt, ui::kBottom, {210.f, 250.f}, [home] { home->FruitShop(); });
  ui::MakeText(content, "SlicerShopLabel", "SLICERS", 50.f, ui::kWhite, ui::kBottom, {-210.f, 100.f}, {320.f, 70.f});
  ui::MakeText(content, "FruitShopLabel", "FRUITS", 50.f, ui::kWhite, ui::kBottom, {210.f, 100.f}, {320.f, 70.f});
  Badge slicerBadge = MakeBadge(slicer.node, kShop);
  Badge fruitBadge = MakeBadge(fruit.node, kShop);

  // Settings, rating and the social page down the right edge, clear of the column.
  const vec2 right{1.f, 0.5f};
  MakeRoundButton(content, kSettingsArt, right, {-110.f, 130.f}, [home] { home->Settings(); });
  MakeRoundButton(content, kRateArt, right, {-110.f, -45.f}, [home] { home->Rate(); });
  MakeRoundButton(content, kSocialArt, right, {-110.f, -220.f}, [home] { home->FB(); });

  home->instruction = hint.face;
  home->canvasGroup = group;
  home->slicerNotification = slicerBadge.node;
  home->newSlicerAmount = slicerBadge.amount;
  home->fruitNotification = fruitBadge.node;
  home->newFruitAmount = fruitBadge.amount;

  auto* decor = root->addComponent<HomeFruitDecor>();
  decor->radius = 1.6f;
  decor->rows = 2;
  decor->stage = BuildFruitStage(root, *decor);
  decor->fade = group;
  root->setActive(true);
}

}  // namespace Kelu
