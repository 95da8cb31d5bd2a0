#include "screens/settings/settings_scene_builder.h"

#include <memory>
#include <string>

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
#include "screens/settings/custom_toggle.h"
#include "screens/settings/settings_ui.h"
#include "screens/settings/ui_settings.h"

namespace Kelu {
namespace {

using glm::vec2;
using glm::vec4;
using namespace eng::paint;

constexpr vec4 kCard{0.2f, 0.12f, 0.34f, 1.f};  // opaque: the closed drawer hides behind it
constexpr vec4 kRow{1.f, 1.f, 1.f, 0.07f};
constexpr vec4 kDrawer{0.15f, 0.09f, 0.26f, 0.97f};
constexpr vec2 kSwitchSize{300.f, 300.f};  // the picture; the pill fills its middle band

// A switch's picture: a pill with its knob at the right end (on, green) or the left end (off, grey).
eng::Bitmap SwitchPicture(bool on, int size) {
  const eng::Color track = on ? eng::rgba8(70, 205, 100) : eng::rgba8(120, 110, 135);
  const eng::Color deep = on ? eng::rgba8(30, 150, 65) : eng::rgba8(85, 78, 100);
  const eng::Color ink = eng::rgba8(40, 20, 55);
  Painter p(size);
  const Shape pill = Box({0.04f, 0.27f}, {0.96f, 0.73f}, 0.23f);
  p.outline(pill, 0.02f, ink);
  p.fill(pill, Linear({0.5f, 0.27f}, {0.5f, 0.73f}, track, deep));
  const vec2 knob{on ? 0.73f : 0.27f, 0.5f};
  p.fill(Circle(knob + vec2(0.f, 0.02f), 0.19f), Solid({0.f, 0.f, 0.f, 0.25f}));
  p.fill(Circle(knob, 0.19f),
         Radial(knob - vec2(0.05f, 0.06f), 0.3f, eng::rgba8(255, 255, 255), eng::rgba8(220, 215, 230)));
  return p.take();
}

std::shared_ptr<eng::Sprite> SwitchSprite(bool on) {
  return eng::Sprite::cached(on ? "Generated/settings-switch-on" : "Generated/settings-switch-off",
                             [on] { return eng::Sprite::fromBitmap(SwitchPicture(on, 256)); });
}

eng::UiImage* Decoration(eng::UiImage* image) {
  image->setRaycastTarget(false);
  return image;
}

// One face of a switch: its picture with "ON" left of the knob or "OFF" right of it.
eng::Object* SwitchFace(eng::Object* parent, bool on) {
  eng::UiImage* picture = Decoration(
      ui::MakeImage(parent, on ? "On" : "Off", SwitchSprite(on), ui::kWhite, ui::kCenter, {0.f, 0.f}, kSwitchSize));
  eng::Object* face = &picture->gameObject();
  ui::MakeText(face, "Label", on ? "ON" : "OFF", 50.f, ui::kWhite, ui::kCenter, {on ? -62.f : 62.f, 0.f},
               {130.f, 90.f});
  return face;
}

// A row of the card: its name on the left, a switch on the right that calls `press`.
CustomToggle* SwitchRow(eng::Object* card, const std::string& name, const std::string& title, float y,
                        std::function<void()> press) {
  eng::UiImage* row =
      Decoration(ui::MakeImage(card, name + "Row", ui::RoundedPanel(), kRow, ui::kCenter, {0.f, y}, {760.f, 190.f}));
  row->setType(eng::ImageType::Sliced);
  eng::Object* r = &row->gameObject();
  ui::MakeText(r, "Title", title, 62.f, ui::kWhite, ui::kCenter, {-150.f, 0.f}, {420.f, 120.f}, eng::TextAlign::Left);
  eng::Button* button = ui::MakeButton(r, name + "Toggle", "", {1.f, 1.f, 1.f, 0.f}, ui::kCenter, {210.f, 0.f},
                                       {290.f, 150.f}, std::move(press));
  auto* toggle = button->gameObject().addComponent<CustomToggle>();
  toggle->on = SwitchFace(&button->gameObject(), true);
  toggle->off = SwitchFace(&button->gameObject(), false);
  return toggle;
}

}  // namespace

void BuildSettingsScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Settings", 0);
  eng::Object* root = &canvas->gameObject();
  // Wired while inactive, so the popup wakes with its references in place.
  root->setActive(false);
  auto* screen = root->addComponent<UISettings>();
  UISettings* s = screen;

  // Takes every touch: nothing behind the popup reacts while it shows.
  eng::UiImage* dim =
      ui::MakeImage(root, "Background", ui::White(), {0.03f, 0.01f, 0.08f, 0.6f}, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  dim->rectNode().stretch();

  // Everything that flies in and out together.
  eng::Object* body = ui::MakeNode(root, "Body", ui::kCenter, {0.f, 0.f}, {1080.f, 1920.f});
  const vec2 cardAt{0.f, 120.f}, cardSize{860.f, 820.f};

  // The drawer sits behind the card: closed, its panel hides under the card's lower part; open,
  // it hangs below the card by its own height.
  eng::Object* drawerNode = ui::MakeNode(body, "Drawer", ui::kCenter, cardAt, cardSize);
  auto* drawer = drawerNode->addComponent<SettingsUI>();
  eng::UiImage* slider =
      ui::MakeImage(drawerNode, "Slider", ui::RoundedPanel(), kDrawer, ui::kBottom, {0.f, 0.f}, {780.f, 300.f});
  slider->setType(eng::ImageType::Sliced);
  slider->rectNode().place(ui::kBottom, {0.f, 0.f}, {780.f, 300.f}, {0.5f, 0.f});
  drawer->slider = &slider->rectNode();
  eng::Object* panel = &slider->gameObject();
  ui::MakeText(panel, "Thanks", "No ads. Thank you!", 52.f, {1.f, 1.f, 1.f, 0.7f}, ui::kCenter, {0.f, -20.f},
               {700.f, 120.f});
  eng::Button* noAds = ui::MakeButton(panel, "NoAdsButton", "REMOVE ADS", ui::kPink, ui::kCenter, {0.f, -20.f},
                                      {600.f, 150.f}, [s] { s->RemoveAds(); });
  screen->noAdsButton = &eng::RectNode::of(noAds->gameObject());
  drawer->items.push_back(screen->noAdsButton);

  eng::UiImage* card = ui::MakeImage(body, "Card", ui::RoundedPanel(), kCard, ui::kCenter, cardAt, cardSize);
  card->setType(eng::ImageType::Sliced);
  eng::Object* c = &card->gameObject();
  eng::UiImage* header = Decoration(
      ui::MakeImage(c, "Header", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.08f}, ui::kTop, {0.f, -100.f}, {800.f, 150.f}));
  header->setType(eng::ImageType::Sliced);
  ui::MakeText(c, "Title", "SETTINGS", 80.f, ui::kGold, ui::kTop, {0.f, -100.f}, {700.f, 140.f});
  ui::MakeButton(c, "CloseButton", "X", ui::kPink, ui::kTopRight, {-20.f, -20.f}, {130.f, 130.f}, [s] { s->Close(); });

  screen->sfxToggle = SwitchRow(c, "Sfx", "SOUND", 90.f, [s] { s->ToggleSfx(); });
  screen->vibrateToggle = SwitchRow(c, "Vibrate", "VIBRATION", -130.f, [s] { s->ToogleVibration(); });

  ui::MakeButton(c, "MoreButton", "MORE", ui::kBlue, ui::kBottom, {0.f, 100.f}, {360.f, 120.f},
                 [drawer] { drawer->Toggle(); });

  AddPopupFlight(*root, *screen, *body);
  root->setActive(true);
}

}  // namespace Kelu
