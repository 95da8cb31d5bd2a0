/*
 * Builds the rating popup as a tree of nodes: a root canvas with the dim, and a body carrying the
 * card with its question, stars and buttons. The UIRate component is created first, because the
 * button callbacks capture it. It is then given the controls it switches between asking and
 * thanking, and the flight that moves the body. The star picture is drawn in code and shared by
 * all five buttons.
 */
#include "screens/rate/rate_scene_builder.h"

#include <cmath>
#include <memory>
#include <vector>

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/painter.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"
#include "screens/popup_flying_animation.h"
#include "screens/rate/ui_rate.h"

namespace Kelu {
namespace {

using glm::vec2;
using namespace eng::paint;

// A plump golden star with a dark rim and a highlight on its upper left.
std::shared_ptr<eng::Sprite> Star() {
  return eng::Sprite::cached("Generated/rate-star", [] {
    const eng::Color light = eng::rgba8(255, 236, 120), deep = eng::rgba8(255, 160, 20), ink = eng::rgba8(150, 70, 10);
    std::vector<vec2> points;
    for (int i = 0; i < 10; ++i) {
      // Ten points 36 degrees apart (0.6283185 radians) alternate between tips at radius 0.44 and
      // notches at 0.2. Point 0 lands at (0.5, 0.09), the top tip, since y grows downward here.
      // The lower tips reach about 0.53 + 0.44 * 0.81 = 0.89, so a centre at 0.53 leaves nearly
      // equal margins above and below.
      const float a = static_cast<float>(i) * 0.6283185f;
      const float r = i % 2 == 0 ? 0.44f : 0.2f;
      points.push_back({0.5f + r * std::sin(a), 0.53f - r * std::cos(a)});
    }
    Painter p(256);
    const Shape star = Polygon(points, 0.035f);
    // Painted from back to front: the rim, the body over it, then a half-clear highlight that lets
    // the gold show through.
    p.outline(star, 0.03f, ink);
    p.fill(star, Radial({0.42f, 0.36f}, 0.55f, light, deep));
    p.fill(Ellipse({0.38f, 0.36f}, {0.07f, 0.035f}, -30.f), Solid({1.f, 1.f, 1.f, 0.55f}));
    return eng::Sprite::fromBitmap(p.take());
  });
}

// A picture lying over a control must not catch the tap itself; with this off, a touch on a star's
// face reaches the button beneath.
eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

}  // namespace

void BuildRateScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Rate", 0);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive, so the popup wakes with its references in place.
  root->setActive(false);
  auto* popup = root->addComponent<UIRate>();

  eng::UiImage* dim =
      ui::MakeImage(root, "Background", ui::White(), {0.03f, 0.01f, 0.08f, 0.6f}, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  // Replaces the zero size given above, so the dim fills the whole canvas.
  dim->rectNode().stretch();

  // Everything that flies in and out together; the dim stays put.
  eng::Object* body = ui::MakeNode(root, "Body", ui::kCenter, {0.f, 0.f}, {1080.f, 1920.f});
  eng::UiImage* card = ui::MakeImage(body, "Card", ui::RoundedPanel(), {0.2f, 0.12f, 0.34f, 0.97f}, ui::kCenter,
                                     {0.f, 60.f}, {940.f, 760.f});
  card->setType(eng::ImageType::Sliced);
  eng::Object* c = &card->gameObject();
  eng::UiImage* header = Decoration(
      ui::MakeImage(c, "Header", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.08f}, ui::kTop, {0.f, -100.f}, {880.f, 160.f}));
  header->setType(eng::ImageType::Sliced);
  ui::MakeText(c, "Title", "RATE US", 80.f, ui::kGold, ui::kTop, {0.f, -100.f}, {880.f, 150.f});

  eng::Text* question = ui::MakeText(c, "Question", "Enjoying the game?\nTap a star to rate it.", 54.f, ui::kWhite,
                                     ui::kCenter, {0.f, 110.f}, {860.f, 180.f});

  UIRate* p = popup;
  eng::Object* stars = ui::MakeNode(c, "Stars", ui::kCenter, {0.f, -70.f}, {850.f, 170.f});
  const float step = 165.f;
  for (int i = 1; i <= 5; ++i) {
    // Centres the row on star 3: star 1 sits at (1 - 3) * 165 = -330 and star 5 at 330. The step
    // of 165 leaves 5 units between buttons 160 wide.
    const vec2 at{(static_cast<float>(i) - 3.f) * step, 0.f};
    // The button's own image is fully transparent and serves as the touch area. The callback
    // copies i, so each star keeps its own number after the loop moves on.
    eng::Button* star = ui::MakeButton(stars, "Star" + std::to_string(i), "", {1.f, 1.f, 1.f, 0.f}, ui::kCenter, at,
                                       {160.f, 160.f}, [p, i] { p->Rate(i); });
    eng::UiImage* face = Decoration(
        ui::MakeImage(&star->gameObject(), "Face", Star(), ui::kWhite, ui::kCenter, {0.f, 0.f}, {150.f, 150.f}));
    face->setPreserveAspect(true);
    // Press feedback goes to the visible star, as it could not be seen on the transparent image.
    star->setTargetGraphic(face);
  }

  eng::Button* later = ui::MakeButton(c, "NotNow", "", {1.f, 1.f, 1.f, 0.f}, ui::kBottom, {0.f, 100.f}, {420.f, 110.f},
                                      [p] { p->Close(); });
  ui::MakeText(&later->gameObject(), "Label", "Not now", 56.f, {1.f, 1.f, 1.f, 0.75f}, ui::kCenter, {0.f, 0.f},
               {420.f, 110.f});

  // Covers heights -110 to 70 on the card, overlapping both the question (20 to 200) and the stars
  // (-155 to 15), so it must never show together with them.
  eng::Button* thanks = ui::MakeButton(c, "ThankButton", "THANK YOU!", ui::kGreen, ui::kCenter, {0.f, -20.f},
                                       {640.f, 180.f}, [p] { p->Close(); });

  popup->thankButton = thanks;
  // ShowAsking switches only the first three entries; a fourth added here would stay visible after
  // a rating.
  popup->buttons = {stars, &question->gameObject(), &later->gameObject()};
  AddPopupFlight(*root, *popup, *body);
  // Enabling runs UIRate::onEnable, which hides the thank-you button built visible above, so the
  // references must be set by now.
  root->setActive(true);
}

}  // namespace Kelu
