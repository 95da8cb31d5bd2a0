/*
 * Builds the theme editor's node tree and connects it to a ThemePanel. The editor and the panel
 * component sit on a holder node, with the current theme on a child of it, and the visible
 * controls hang under a separate panel node. Buttons and sliders capture the ThemePanel pointer
 * and call its methods, while the labels, marks and sliders it must update are stored in its
 * fields. The panel starts hidden with no fruit list; ThemePanel::Show(true) reveals it and builds
 * the list.
 */
#include "dev/theme_panel_builder.h"

#include <string>

#include "content/ui_kit.h"
#include "dev/current_theme.h"
#include "dev/dev_look.h"
#include "dev/theme_editor.h"
#include "dev/theme_panel.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_image.h"

namespace Kelu {
namespace {

using glm::vec2;
constexpr vec2 kPanelSize{1040.f, 1180.f};

}  // namespace

ThemePanel* BuildThemePanel(eng::Object* parent, const std::filesystem::path& assetRoot) {
  eng::Object* holder = ui::MakeFullNode(parent, "Themes");
  auto* editor = holder->addComponent<ThemeEditor>();
  auto* current = eng::Object::create("CurrentTheme", holder)->addComponent<CurrentTheme>();
  auto* themes = holder->addComponent<ThemePanel>();
  themes->editor = editor;
  themes->current = current;
  themes->assetRoot = assetRoot;

  eng::UiImage* back = devui::Panel(holder, "ThemePanel", ui::kBottom, {0.f, 60.f}, kPanelSize, {0.5f, 0.f});
  eng::Object* p = &back->gameObject();
  // Show switches this child node and not the holder, so the editor components stay on an active
  // node while the panel is hidden.
  themes->panel = p;
  devui::Label(p, "Title", "THEMES", 56.f, ui::kTopLeft, {190.f, -60.f}, {320.f, 90.f});
  devui::SmallButton(p, "PrevFruit", "<", ui::kTopRight, {-520.f, -60.f}, {100.f, 90.f},
                     [themes] { themes->NextFruit(-1); });
  themes->fruitName =
      devui::Label(p, "Fruit", "", 48.f, ui::kTopRight, {-330.f, -60.f}, {260.f, 90.f}, eng::TextAlign::Center);
  devui::SmallButton(p, "NextFruit", ">", ui::kTopRight, {-140.f, -60.f}, {100.f, 90.f},
                     [themes] { themes->NextFruit(1); });

  // The theme rows down the left, the list's buttons down the right.
  for (auto [text, x] : {std::pair{"#", -225.f}, {"BACKGROUND", -70.f}, {"OBST.", 100.f}, {"SLICER", 220.f}})
    devui::Label(p, std::string("Head") + text, text, 28.f, ui::kTopLeft, {20.f + 280.f + x, -130.f}, {200.f, 40.f},
                 eng::TextAlign::Center);
  themes->listHolder = ui::MakeNode(p, "Rows", ui::kTopLeft, {0.f, 0.f}, {560.f, 4.f});
  // Placed again with the pivot at the top centre, from which the rows hang down. The x of 300 is
  // a margin of 20 plus half the row width of 560; the column heads add the same 300 to the swatch
  // offsets used in DressRow.
  eng::RectNode::of(*themes->listHolder).place(ui::kTopLeft, {300.f, -160.f}, {560.f, 4.f}, {0.5f, 1.f});
  const vec2 button{380.f, 96.f};
  devui::SmallButton(
      p, "AddTheme", "ADD", ui::kTopRight, {-230.f, -220.f}, button, [themes] { themes->AddTheme(); }, ui::kGreen);
  devui::SmallButton(
      p, "RemoveTheme", "REMOVE", ui::kTopRight, {-230.f, -330.f}, button, [themes] { themes->RemoveSelected(); },
      ui::kPink);
  devui::SmallButton(
      p, "SaveThemes", "SAVE FILE", ui::kTopRight, {-230.f, -440.f}, button, [themes] { themes->Save(); }, ui::kBlue);

  // The colour being edited and its three channels.
  const char* targets[] = {"BOTTOM", "TOP", "OBSTACLE", "SLICER"};
  // The loop index is cast to Target and also picks the mark that Refresh compares with the
  // target, so the names must stay in the enum's order.
  for (int i = 0; i < 4; ++i) {
    // Gives -375, -125, 125 and 375, four columns centred on the panel; buttons 236 wide leave
    // gaps of 14.
    const float x = -375.f + 250.f * static_cast<float>(i);
    auto t = static_cast<ThemePanel::Target>(i);
    devui::SmallButton(p, std::string("Target") + targets[i], targets[i], ui::kBottom, {x, 440.f}, {236.f, 86.f},
                       [themes, t] { themes->SetTarget(t); });
    themes->targetMarks[static_cast<std::size_t>(i)] =
        devui::Plate(p, std::string("Mark") + targets[i], devui::kAccent, ui::kBottom, {x, 388.f}, {200.f, 8.f});
  }
  const char* channels[] = {"R", "G", "B"};
  for (int i = 0; i < 3; ++i) {
    // Red, green and blue lie at 300, 205 and 110 above the panel's bottom.
    const float y = 300.f - 95.f * static_cast<float>(i);
    devui::Label(p, std::string("Channel") + channels[i], channels[i], 44.f, ui::kBottom, {-450.f, y}, {60.f, 80.f},
                 eng::TextAlign::Center);
    eng::Slider* slider = devui::Slider(p, std::string("Slider") + channels[i], ui::kBottom, {-20.f, y}, {740.f, 80.f});
    // The index is the colour channel that SetChannel replaces, and Refresh reads the same slot
    // when it puts the value back.
    slider->onValueChanged.add([themes, i](float v) { themes->SetChannel(i, v); });
    themes->channels[static_cast<std::size_t>(i)] = slider;
    themes->channelValues[static_cast<std::size_t>(i)] =
        devui::Label(p, std::string("Value") + channels[i], "0", 40.f, ui::kBottom, {430.f, y}, {120.f, 80.f},
                     eng::TextAlign::Right);
  }
  themes->status = devui::Label(p, "Status", "", 34.f, ui::kBottom, {0.f, 50.f}, {980.f, 60.f}, eng::TextAlign::Center);
  // Hidden last, once the controls are in place; ThemePanel::Show activates the same node.
  p->setActive(false);
  return themes;
}

}  // namespace Kelu
