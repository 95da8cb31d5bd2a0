#pragma once
// Registers the play field's templates and records under their resource paths: the pipe, finish
// pipe, layer and obstacle templates, the fruit kinds and their fruit templates, the slicer skins
// and the two shared materials.
namespace eng {
class Resources;
class PhysicsWorld;
}  // namespace eng

namespace Kelu {

void RegisterLevelTemplates(eng::Resources& resources);

// Only the slicer meets pipes, layers and obstacles; nothing else in the play field touches.
void ConfigureLayerMatrix(eng::PhysicsWorld& physics);

// The out-ring obstacle's arms start here: beyond the tightest slicer on any pipe (radius 0.6 +
// 0.025) and inside the released one (1.3 / 2).
constexpr float kOutRingInnerRadius = 0.638f;
// The in-ring collar template's scale: wider than the tight slicer on every pipe radius the
// patterns use (0.3 to 0.6) and no wider than the released slicer.
constexpr float kInRingTemplateScale = 1.06f;

}  // namespace Kelu
