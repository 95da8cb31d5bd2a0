/*
 * Assembles the tuning panel and the template for its rows. BuildTuningRow is wrapped in a prefab,
 * which UITuning instantiates once per option, and BuildTuningPanel lays out the frame, fills in
 * UITuning's references and activates the holder last. The order matters, because UITuning reads
 * those references in awake.
 */
#include "dev/tuning_panel_builder.h"

#include <memory>

#include "content/ui_kit.h"
#include "dev/dev_look.h"
#include "dev/stack_layout.h"
#include "dev/ui_slider.h"
#include "dev/ui_tuning.h"
#include "platform/scene/object.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/ui_image.h"

namespace Kelu {
namespace {

constexpr glm::vec2 kPanelSize{1040.f, 700.f};
constexpr glm::vec2 kRowSize{980.f, 110.f};

}  // namespace

void BuildTuningRow(eng::Object& root) {
  eng::RectNode::of(root).place(ui::kTop, {0.f, 0.f}, kRowSize, {0.5f, 1.f});
  // The plate is 12 lower than the row, so stacked rows show a gap although their spacing equals
  // the row height.
  devui::Plate(&root, "Back", devui::kRow, ui::kCenter, {0.f, 0.f}, kRowSize - glm::vec2(0.f, 12.f));
  // The three references must be filled here, since UISlider::Init skips those that are null.
  auto* row = root.addComponent<UISlider>();
  row->txtName = devui::Label(&root, "Name", "", 40.f, ui::kCenter, {-290.f, 0.f}, {380.f, 100.f});
  row->slider = devui::Slider(&root, "Slider", ui::kCenter, {130.f, 0.f}, {420.f, 80.f});
  row->txtNumb =
      devui::Label(&root, "Value", "0", 44.f, ui::kCenter, {415.f, 0.f}, {130.f, 100.f}, eng::TextAlign::Right);
}

UITuning* BuildTuningPanel(eng::Object* parent, eng::Toggle* toggleHide) {
  eng::Object* holder = ui::MakeFullNode(parent, "Tuning");
  // Wired while inactive: the panel's creation reads its references.
  holder->setActive(false);
  eng::UiImage* panel = devui::Panel(holder, "TunningPanel", ui::kBottom, {0.f, 60.f}, kPanelSize, {0.5f, 0.f});
  eng::Object* p = &panel->gameObject();
  devui::Label(p, "Title", "TUNING", 56.f, ui::kTop, {-300.f, -60.f}, {400.f, 90.f});
  eng::Object* content = ui::MakeNode(p, "Content", ui::kTop, {0.f, -120.f}, {kRowSize.x, 4.f * kRowSize.y});
  // The pivot at the top centre fixes the upper edge at -120; the height of 440 holds four rows,
  // as many as UITuning adds.
  eng::RectNode::of(*content).place(ui::kTop, {0.f, -120.f}, {kRowSize.x, 4.f * kRowSize.y}, {0.5f, 1.f});
  content->addComponent<StackLayout>()->spacing = kRowSize.y;

  auto* tuning = holder->addComponent<UITuning>();
  tuning->toggleHide = toggleHide;
  tuning->TunningPanel = p;
  tuning->content = content;
  tuning->rowTemplate = eng::Prefab("DevTuningRow", std::make_shared<const eng::Prefab::Builder>(BuildTuningRow));
  // Save and load get no click handler here, because UITuning::awake adds its own.
  tuning->btnSave =
      devui::SmallButton(p, "SaveButton", "SAVE", ui::kBottom, {-230.f, 80.f}, {380.f, 110.f}, nullptr, ui::kGreen);
  tuning->btnLoad = devui::SmallButton(p, "LoadButton", "LOAD", ui::kBottom, {230.f, 80.f}, {380.f, 110.f}, nullptr);
  holder->setActive(true);
  return tuning;
}

}  // namespace Kelu
