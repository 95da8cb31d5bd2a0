#pragma once
// Shapes of partly filled images, in normalized image coordinates (0,0 bottom-left, 1,1 top-right).
#include <array>
#include <glm/vec2.hpp>

#include "platform/ui/ui_rect.h"

namespace eng {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Default: left for horizontal, bottom for vertical, top for radial fills.
enum class FillOrigin { Default, Left, Right, Bottom, Top };

// The filled part of a linear fill.
UiRect linearFillRect(FillMethod method, FillOrigin origin, float amount);

// A radial fill as a fan around the centre: out[0] is the centre, out[1..n-1] run along the
// image border from the origin edge's midpoint, through the corners passed, to the sweep's end.
// Returns n (0 when nothing is filled). The sweep is measured in image space, so a quarter fill
// covers exactly one quadrant whatever the aspect ratio.
int radialFillFan(float amount, FillOrigin origin, bool clockwise, std::array<glm::vec2, 7>& out);

}  // namespace eng
