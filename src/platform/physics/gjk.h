#pragma once
// Overlap test of two convex volumes (GJK on their support mappings). Touching counts as overlap.
#include "platform/physics/shape.h"

namespace eng {

bool overlaps(const ConvexShape& a, const ConvexShape& b);

}  // namespace eng
