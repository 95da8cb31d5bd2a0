#pragma once
// Low-poly, vertex-coloured fruit for the rings on the pipes. Each model is about 0.2 units
// across, centred on the origin (the pipe surface), top along +y and its show side along +x
// (away from the pipe). Up to ~900 fruit are drawn instanced at once, so each model stays
// under kFruitVertexBudget vertices.
#include <string_view>

#include "platform/render/mesh_builders.h"

namespace Kelu {

inline constexpr int kFruitVertexBudget = 120;

enum class FruitDetail { Full, Low };

// The model of a catalogue fruit id; a plain coloured ball for an unknown id. The low detail has
// about half the triangles and looks the same where a fruit covers only a few dozen pixels.
eng::MeshData FruitModel(std::string_view fruitId, FruitDetail detail = FruitDetail::Full);

}  // namespace Kelu
