#pragma once
// The column's parts: the pipe, the finish pipe and the two obstacles. All are built around the
// y axis and vertex-coloured; the obstacles are near-white so the theme's obstacle colour shows.
#include "platform/render/mesh_builders.h"

namespace Kelu {

// The pipe: 1 unit wide and 2 high, centred; the pipe scales it by (2r, L/2, 2r). Light,
// with soft horizontal bands so the descent can be seen.
eng::MeshData PipeModel();

// The finish pipe, same size: a chequered flag band between golden rims.
eng::MeshData FinishPipeModel();

// The radius of the solid cylinder (round y, from -1 to 1) that each model holds: its walls are
// flat faces between corners on the unit pipe, so they lie outside this and not outside 0.5.
float PipeSolidRadius();
float FinishPipeSolidRadius();

// The collar an in-ring obstacle puts round its pipe, at template scale 1. The pipe scales it by
// (r + 0.6), the same number it then compares with the slicer's width, whose skin has its inner
// edge at 0.46 of that width: so the collar hugs a thin pipe and reaches just about as far out as
// a slicer of equal width reaches in.
inline constexpr float kInRingInnerRadius = 0.40f;
inline constexpr float kInRingOuterRadius = 0.52f;
inline constexpr float kInRingSpikeRadius = 0.55f;
inline constexpr float kInRingHeight = 0.2f;
eng::MeshData InRingObstacleModel();

// The out-ring obstacle (not scaled): an outer ring with spiked arms whose tips reach in to
// `innerReach`; it turns about y. The arms' reach is what decides which slicer width touches
// it, so the template can ask for another one to match its trigger volumes.
inline constexpr float kOutRingInnerReach = 0.9f;
inline constexpr float kOutRingOuterRadius = 1.6f;
inline constexpr int kOutRingArms = 3;
eng::MeshData OutRingObstacleModel(float innerReach = kOutRingInnerReach, float outerRadius = kOutRingOuterRadius,
                                   int arms = kOutRingArms);

}  // namespace Kelu
