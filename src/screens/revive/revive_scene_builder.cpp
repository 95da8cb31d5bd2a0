/*
 * Builds the revive offer as a tree of UI objects: a dimmed background, a card, the ring with its
 * heart and number, and two buttons. The root stays inactive until the end, so the UIRevive
 * component on it already holds the ring and the number when it wakes. The two buttons call back
 * into that same component. Sprites drawn in code go through one cache helper under fixed paths.
 */
#include "screens/revive/revive_scene_builder.h"

#include <functional>
#include <memory>
#include <string>

#include "content/icons/icons.h"
#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_factory.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/revive/ui_revive.h"

namespace Kelu {
namespace {

using glm::vec2;
using glm::vec4;
using namespace eng::paint;

// Takes a function instead of a finished sprite, so the drawing is not done before the cache has
// been asked.
std::shared_ptr<eng::Sprite> Cached(const std::string& path,
                                    const std::function<std::shared_ptr<eng::Sprite>()>& make) {
  return eng::Sprite::cached(path, make);
}

// A glossy cartoon heart.
eng::Bitmap Heart(int size) {
  // The lobes mirror each other about x = 0.5. Their centres are 0.36 apart with a radius of 0.2,
  // so they overlap by 0.04 and leave no gap, and the triangle carries the shape down to its point
  // at y = 0.86.
  const eng::Color light = eng::rgba8(255, 110, 130), deep = eng::rgba8(200, 20, 60), ink = eng::rgba8(110, 10, 35);
  Painter p(size);
  const Shape heart = Union(Union(Circle({0.32f, 0.37f}, 0.2f), Circle({0.68f, 0.37f}, 0.2f)),
                            Polygon({{0.135f, 0.44f}, {0.865f, 0.44f}, {0.5f, 0.86f}}, 0.03f));
  p.outline(heart, 0.025f, ink);
  p.fill(heart, Radial({0.36f, 0.3f}, 0.7f, light, deep));
  p.fill(Ellipse({0.3f, 0.3f}, {0.075f, 0.04f}, -35.f), Solid({1.f, 1.f, 1.f, 0.6f}));
  p.fill(Circle({0.42f, 0.24f}, 0.02f), Solid({1.f, 1.f, 1.f, 0.5f}));
  return p.take();
}

// Lets touches pass through a picture to the button or card under it. The same image comes back,
// so a call can wrap a creation and be chained.
eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

void BuildReviveScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Revive", 0);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive, so the screen wakes with its references in place.
  root->setActive(false);
  auto* screen = root->addComponent<UIRevive>();

  // Takes every touch: nothing behind the offer reacts while it shows.
  eng::UiImage* dim =
      ui::MakeImage(root, "Background", ui::White(), {0.03f, 0.01f, 0.08f, 0.65f}, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  // Created with zero size because its extent comes from the stretch.
  dim->rectNode().stretch();

  eng::UiImage* card = ui::MakeImage(root, "Card", ui::RoundedPanel(), {0.2f, 0.12f, 0.34f, 0.96f}, ui::kCenter,
                                     {0.f, 40.f}, {880.f, 1180.f});
  card->setType(eng::ImageType::Sliced);
  eng::Object* c = &card->gameObject();
  eng::UiImage* header = Decoration(
      ui::MakeImage(c, "Header", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.08f}, ui::kTop, {0.f, -110.f}, {820.f, 170.f}));
  header->setType(eng::ImageType::Sliced);
  ui::MakeText(c, "Title", "SECOND CHANCE", 76.f, ui::kGold, ui::kTop, {0.f, -110.f}, {820.f, 150.f});

  // The glow, both rings, the heart and the number are placed from this one point, so they move
  // together.
  const vec2 ringAt{0.f, 110.f};
  const vec2 ringSize{500.f, 500.f};
  auto ring = Cached("Generated/revive-ring", [] { return eng::sprite_factory::ring(512, 46.f); });
  Decoration(ui::MakeImage(c, "Glow", Cached("Generated/revive-glow", [] { return eng::sprite_factory::glow(256); }),
                           {1.f, 0.4f, 0.55f, 0.35f}, ui::kCenter, ringAt, {700.f, 700.f}));
  Decoration(ui::MakeImage(c, "Track", ring, {1.f, 1.f, 1.f, 0.16f}, ui::kCenter, ringAt, ringSize));
  // Same sprite, place and size as the faint track, which therefore shows exactly where the gold
  // has run out.
  eng::UiImage* fill = Decoration(ui::MakeImage(c, "Countdown", ring, ui::kGold, ui::kCenter, ringAt, ringSize));
  fill->setType(eng::ImageType::Filled);
  fill->setFillMethod(eng::FillMethod::Radial360);
  fill->setFillOrigin(eng::FillOrigin::Top);
  fill->setFillClockwise(true);
  // UIRevive::Init starts the countdown on this image; without it the offer would wait for a
  // button.
  screen->fillImage = fill;

  Decoration(ui::MakeImage(c, "Heart",
                           Cached("Generated/revive-heart", [] { return eng::Sprite::fromBitmap(Heart(256)); }),
                           ui::kWhite, ui::kCenter, ringAt + vec2(0.f, -6.f), {330.f, 330.f}))
      ->setPreserveAspect(true);
  // The "5" stands only until Init writes the real number.
  screen->txtTime =
      ui::MakeText(c, "Time", "5", 150.f, ui::kWhite, ui::kCenter, ringAt + vec2(0.f, 4.f), {300.f, 200.f});

  // The button callbacks keep this plain pointer; the buttons are descendants of the object that
  // holds the screen.
  UIRevive* s = screen;
  const vec2 size{640.f, 180.f};
  const vec4 green = ui::kGreen;
  // The base is the darker rim of the button. It is 180 high, while the face is 164 high and
  // raised by 8, so their top edges meet and 16 units of dark green show below.
  eng::Button* revive = ui::MakeButton(c, "ContinueButton", "", {green.r * 0.6f, green.g * 0.6f, green.b * 0.6f, 1.f},
                                       ui::kCenter, {0.f, -330.f}, size, [s] { s->Revive(); });
  eng::UiImage* face = Decoration(ui::MakeImage(&revive->gameObject(), "Face", ui::RoundedPanel(), green, ui::kCenter,
                                                {0.f, 8.f}, {size.x, size.y - 16.f}));
  face->setType(eng::ImageType::Sliced);
  revive->setTargetGraphic(face);
  eng::Object* f = &face->gameObject();
  // On a face reaching 82 above its middle, the band runs from 5.4 to 66.6 and stays in the upper
  // half.
  eng::UiImage* band = Decoration(ui::MakeImage(f, "Shine", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.2f}, ui::kCenter,
                                                {0.f, size.y * 0.2f}, {size.x - 40.f, size.y * 0.34f}));
  band->setType(eng::ImageType::Sliced);
  auto video = eng::Runtime::current().resources().asset<eng::Sprite>("Sprites/video");
  // With no such asset the badge is drawn in code instead.
  if (!video) video = Cached("Generated/Sprites/video", [] { return eng::Sprite::fromBitmap(VideoIcon(128)); });
  Decoration(ui::MakeImage(f, "Video", video, ui::kWhite, ui::kCenter, {-225.f, 2.f}, {110.f, 110.f}))
      ->setPreserveAspect(true);
  // Shifted right to clear the badge: that ends at -170, this box starts at -165.
  ui::MakeText(f, "Label", "CONTINUE", 66.f, ui::kWhite, ui::kCenter, {55.f, 0.f}, {440.f, 160.f});

  // Fully transparent, so just the label shows while the button keeps its 420 by 110 area.
  eng::Button* decline = ui::MakeButton(c, "NoThanks", "", {1.f, 1.f, 1.f, 0.f}, ui::kCenter, {0.f, -510.f},
                                        {420.f, 110.f}, [s] { s->Close(); });
  ui::MakeText(&decline->gameObject(), "Label", "No thanks", 60.f, {1.f, 1.f, 1.f, 0.75f}, ui::kCenter, {0.f, 0.f},
               {420.f, 110.f});
  root->setActive(true);
}

}  // namespace Kelu
