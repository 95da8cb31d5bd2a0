/*
 * Puts the frame overlay, the two tabs and their panels under one root and keeps them working
 * together. The root stays inactive while the tabs and the theme panel are built, then is switched
 * on so that awake finds both tabs and can link them. The tabs hold the open or closed state: the
 * back key and each tab's listener close a panel by switching its tab off, and the listeners do
 * the rest.
 */
#include "dev/developer_tools.h"

#include <string>

#include "content/ui_kit.h"
#include "dev/dev_look.h"
#include "dev/frame_overlay.h"
#include "dev/theme_panel.h"
#include "dev/theme_panel_builder.h"
#include "dev/tuning_panel_builder.h"
#include "dev/ui_tuning.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_image.h"

namespace Kelu {
namespace {

eng::Ref<DeveloperTools> instance;

FrameOverlay* BuildOverlay(eng::Object* parent) {
  const glm::vec2 size{330.f, 250.f};
  eng::UiImage* back = devui::Panel(parent, "FrameOverlay", ui::kTopLeft, {16.f, -160.f}, size, {0.f, 1.f});
  back->setRaycastTarget(false);  // it shows, it never takes a touch
  back->setColor({0.f, 0.f, 0.f, 0.55f});
  eng::Object* p = &back->gameObject();
  auto* overlay = p->addComponent<FrameOverlay>();
  eng::Text** lines[] = {&overlay->fpsText, &overlay->p50Text, &overlay->p99Text, &overlay->drawsText,
                         &overlay->trianglesText};
  // The array holds the addresses of the overlay's own fields, so the loop fills them in. The
  // lines sit at -35, -80, -125, -170 and -215 in a panel 250 high.
  for (int i = 0; i < 5; ++i)
    *lines[i] = devui::Label(p, "Line" + std::to_string(i), "", 38.f, ui::kTopLeft,
                             {175.f, -35.f - 45.f * static_cast<float>(i)}, {310.f, 45.f});
  // Fills the lines now, so they are not blank until the first refresh interval has passed.
  overlay->Refresh();
  return overlay;
}

}  // namespace

DeveloperTools* DeveloperTools::Instance() { return instance.get(); }

void DeveloperTools::awake() {
  instance = this;
  // The handler captures nothing and looks the tools up at each press, so it holds no pointer that
  // could outlive them.
  eng::Runtime::current().input().setBackKeyTaker([] {
    DeveloperTools* tools = DeveloperTools::Instance();
    return tools && tools->ClosePanels();
  });
  // One panel at a time.
  if (tuningTab && themesTab) {
    // Switching the other tab off runs its listener with false, which switches no tab, so the two
    // cannot call each other in a loop. For the themes tab that same call also hides its panel.
    tuningTab->onValueChanged.add([this](bool on) {
      if (on) themesTab->setIsOn(false);
    });
    themesTab->onValueChanged.add([this](bool on) {
      if (on) tuningTab->setIsOn(false);
      if (themes) themes->Show(on);
    });
  }
}

void DeveloperTools::onDestroy() {
  // Only the registered instance lets go of the back key; destroying another one leaves the
  // handler in place. The runtime may already be gone at shutdown, hence the check.
  if (instance.get() == this) {
    instance.reset();
    if (eng::Runtime* rt = eng::Runtime::currentOrNull()) rt->input().setBackKeyTaker(nullptr);
  }
}

bool DeveloperTools::ClosePanels() {
  if (!gameObject().activeInHierarchy()) return false;
  bool closed = false;
  for (eng::Toggle* tab : {tuningTab, themesTab}) {
    if (tab && tab->isOn()) {
      tab->setIsOn(false);
      closed = true;
    }
  }
  return closed;
}

DeveloperTools* BuildDeveloperTools(const std::filesystem::path& assetRoot) {
  eng::Canvas* canvas = ui::MakeCanvas(nullptr, "DeveloperTools", DeveloperTools::SORT_ORDER);
  eng::Object* root = &canvas->gameObject();
  root->dontDestroyOnLoad();
  root->setActive(false);
  auto* tools = root->addComponent<DeveloperTools>();
  tools->overlay = BuildOverlay(root);
  tools->tuningTab = devui::TabToggle(root, "TuningTab", "TUNE", ui::kTopRight, {-330.f, -330.f}, {190.f, 80.f});
  tools->themesTab = devui::TabToggle(root, "ThemesTab", "THEMES", ui::kTopRight, {-120.f, -330.f}, {210.f, 80.f});
  // The tuning tab is switched on as authored; the panel's creation switches it off and so hides it.
  tools->tuningTab->setIsOnWithoutNotify(true);
  tools->themes = BuildThemePanel(root, assetRoot);
  root->setActive(true);
  // Built once the tools are awake, so that its creation's load reaches Config through them.
  tools->tuning = BuildTuningPanel(root, tools->tuningTab);
  return tools;
}

}  // namespace Kelu
