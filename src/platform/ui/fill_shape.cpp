#include "platform/ui/fill_shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {
// Where a ray from the centre at `degrees` (clockwise from straight up) leaves the unit square.
glm::vec2 borderPoint(float degrees) {
  const float r = degrees * std::numbers::pi_v<float> / 180.f;
  const glm::vec2 d{std::sin(r), std::cos(r)};
  const float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return glm::vec2(0.5f) + d * reach;
}

float originAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 90.f;
    case FillOrigin::Bottom: return 180.f;
    case FillOrigin::Left: return 270.f;
    default: return 0.f;
  }
}
}  // namespace

UiRect linearFillRect(FillMethod method, FillOrigin origin, float amount) {
  const float f = std::clamp(amount, 0.f, 1.f);
  if (method == FillMethod::Vertical) {
    if (origin == FillOrigin::Top) return UiRect{{0.f, 1.f - f}, {1.f, f}};
    return UiRect{{0.f, 0.f}, {1.f, f}};
  }
  if (origin == FillOrigin::Right) return UiRect{{1.f - f, 0.f}, {f, 1.f}};
  return UiRect{{0.f, 0.f}, {f, 1.f}};
}

int radialFillFan(float amount, FillOrigin origin, bool clockwise, std::array<glm::vec2, 7>& out) {
  const float f = std::clamp(amount, 0.f, 1.f);
  if (f <= 0.f) return 0;
  const float start = originAngle(origin);
  const float sign = clockwise ? 1.f : -1.f;
  const float sweep = f * 360.f;
  int n = 0;
  out[n++] = glm::vec2(0.5f);
  out[n++] = borderPoint(start);
  // Starting at an edge midpoint, the corners lie 45, 135, 225 and 315 degrees along the sweep.
  for (float corner = 45.f; corner < sweep && corner < 360.f; corner += 90.f)
    out[n++] = borderPoint(start + sign * corner);
  out[n++] = borderPoint(start + sign * sweep);
  return n;
}

}  // namespace eng
