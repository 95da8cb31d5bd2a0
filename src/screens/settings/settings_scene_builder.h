#pragma once
// The settings popup's scene asset: a card with the sound and vibration switches and a close
// button, and under it a drawer, opened by its "MORE" tab, holding the remove-ads button.
namespace eng {
class Scene;
}

namespace Kelu {

void BuildSettingsScene(eng::Scene& scene);

}  // namespace Kelu
