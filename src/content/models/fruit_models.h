#pragma once
// Low-poly, vertex-coloured fruit for the rings on the pipes. Each model is about 0.2 units
// across, centred on the origin (the pipe surface), top along +y and its show side along +x
// (away from the pipe). Up to ~900 fruit are drawn instanced at once, so each model stays
// under kFruitVertexBudget vertices.
#include <string_view>

#include "platform/render/mesh_builders.h"

namespace Kelu {

inline constexpr int kFruitVertexBudget = 120;

// The model of a catalogue fruit id; a plain coloured ball for an unknown id.
eng::MeshData FruitModel(std::string_view fruitId);

}  // namespace Kelu
