#pragma once
// The theme editor as the developer tools show it: the editor's fruit list, the current theme and
// the authoring panel, hidden until its toggle is switched on.
#include <filesystem>

namespace eng {
class Object;
}  // namespace eng

namespace Kelu {

class ThemePanel;

ThemePanel* BuildThemePanel(eng::Object* parent, const std::filesystem::path& assetRoot);

}  // namespace Kelu
