#pragma once
// The slicer skins: cutting rings in the xz plane round the y axis, inner edge at
// kSlicerInnerRadius and nothing beyond kSlicerMaxRadius at scale 1, thin in y. Near-white with
// darker accents, so the material's colour (the theme's slicer colour) tints them.
#include <string_view>

#include "content/models/slicer_shapes.h"
#include "platform/render/mesh_builders.h"

namespace Kelu {

// The skin of a catalogue skin id; the plain ring for an unknown id.
eng::MeshData SlicerSkinModel(std::string_view skinId);

// A small wedge-shaped chunk about one unit across, centred: the explosion's flying pieces
// (particles scale it down).
eng::MeshData SlicerShardModel();

}  // namespace Kelu
