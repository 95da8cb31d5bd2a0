#pragma once
// Developer mode: the tuning panel, the theme editor and the frame overlay on one canvas over
// everything, on an object that survives scene loads. Two tabs at the top right open the panels,
// one at a time; the back key closes an open panel before any screen hears it. Panels take only
// the touches inside their own rectangles, and the overlay none.
#include <filesystem>

#include "platform/scene/component.h"

namespace eng {
class Toggle;
}  // namespace eng

namespace Kelu {

class FrameOverlay;
class ThemePanel;
class UITuning;

class DeveloperTools : public eng::Component {
 public:
  static constexpr int SORT_ORDER = 5000;  // over the screens, the shields and the splash

  eng::Toggle* tuningTab = nullptr;
  eng::Toggle* themesTab = nullptr;
  UITuning* tuning = nullptr;
  ThemePanel* themes = nullptr;
  FrameOverlay* overlay = nullptr;

  // The developer tools of this run, if they were built.
  static DeveloperTools* Instance();

  // Closes an open panel; false when none was open (or the tools are hidden).
  bool ClosePanels();

  void awake() override;
  void onDestroy() override;
};

// Builds the tools once the app's first scene is up (the tuning panel reads Config). The theme
// editor saves into `assetRoot`'s Fruits/.
DeveloperTools* BuildDeveloperTools(const std::filesystem::path& assetRoot);

}  // namespace Kelu
