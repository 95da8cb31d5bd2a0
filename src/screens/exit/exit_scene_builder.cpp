/*
 * Assembles the popup as a node tree: a canvas root that carries UIExit, a dim behind, and a body
 * holding the card with its texts and buttons. The buttons call straight into UIExit, and the
 * popup flight is attached to the same root. The root is switched on only once all of this is in
 * place.
 */
#include "screens/exit/exit_scene_builder.h"

#include "content/ui_kit.h"
#include "platform/scene/object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_image.h"
#include "screens/popup_flying_animation.h"
#include "screens/exit/ui_exit.h"

namespace Kelu {

void BuildExitScene(eng::Scene&) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "Exit", 0);
  eng::Object* root = &canvas->gameObject();
  root->setActive(false);
  auto* popup = root->addComponent<UIExit>();

  eng::UiImage* dim =
      ui::MakeImage(root, "Background", ui::White(), {0.03f, 0.01f, 0.08f, 0.6f}, ui::kCenter, {0.f, 0.f}, {0.f, 0.f});
  // The image is made with zero size; its extent comes from this stretch.
  dim->rectNode().stretch();

  // Everything that flies in and out together; the dim stays put.
  eng::Object* body = ui::MakeNode(root, "Body", ui::kCenter, {0.f, 0.f}, {1080.f, 1920.f});
  eng::UiImage* card = ui::MakeImage(body, "Card", ui::RoundedPanel(), {0.2f, 0.12f, 0.34f, 0.97f}, ui::kCenter,
                                     {0.f, 60.f}, {900.f, 700.f});
  card->setType(eng::ImageType::Sliced);
  eng::Object* c = &card->gameObject();
  eng::UiImage* header =
      ui::MakeImage(c, "Header", ui::RoundedPanel(), {1.f, 1.f, 1.f, 0.08f}, ui::kTop, {0.f, -100.f}, {840.f, 160.f});
  header->setType(eng::ImageType::Sliced);
  header->setRaycastTarget(false);
  ui::MakeText(c, "Title", "QUIT GAME", 80.f, ui::kGold, ui::kTop, {0.f, -100.f}, {840.f, 150.f});
  ui::MakeText(c, "Question", "Leave the game?\nYour progress is saved.", 54.f, ui::kWhite, ui::kCenter, {0.f, 60.f},
               {820.f, 180.f});

  UIExit* p = popup;
  // Positions 400 units apart and widths of 360 leave a gap of 40 between the two buttons;
  // widening either one eats into it.
  ui::MakeButton(c, "BackButton", "PLAY ON", ui::kGreen, ui::kBottom, {-200.f, 130.f}, {360.f, 150.f},
                 [p] { p->Back(); });
  ui::MakeButton(c, "ExitButton", "QUIT", {0.9f, 0.3f, 0.3f, 1.f}, ui::kBottom, {200.f, 130.f}, {360.f, 150.f},
                 [p] { p->Exit(); });
  // Needs the finished body, and comes before the activation so that the popup is never enabled
  // without its flight.
  AddPopupFlight(*root, *popup, *body);
  root->setActive(true);
}

}  // namespace Kelu
