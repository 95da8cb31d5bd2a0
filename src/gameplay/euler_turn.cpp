#include "gameplay/euler_turn.h"

#include <cmath>

#include "platform/base/steady_math.h"

namespace Kelu {

namespace {
// Past this the series would lose precision: such a step takes the sine and cosine themselves.
constexpr float kSeriesReach = 0.25f;
}  // namespace

EulerTurn::EulerTurn(glm::vec3 from, glm::vec3 by) : halfBy(glm::radians(by) * 0.5f) {
  const glm::vec3 start = glm::radians(from);
  for (int k = 0; k < 3; ++k) {
    double s = 0.0, c = 1.0;
    eng::smath::sinCos(static_cast<double>(start[k]) * 0.5, s, c);
    cosines[k] = static_cast<float>(c);
    sines[k] = static_cast<float>(s);
  }
}

glm::quat EulerTurn::At(float p) {
  const float step = p - progress;
  progress = p;
  for (int k = 0; k < 3; ++k) {
    const float d = halfBy[k] * step;
    if (d == 0.f) continue;
    float sd, cd;
    if (std::fabs(d) < kSeriesReach) {
      const float d2 = d * d;
      sd = d * (1.f - d2 * (1.f / 6.f) * (1.f - d2 * (1.f / 20.f) * (1.f - d2 * (1.f / 42.f))));
      cd = 1.f - d2 * 0.5f * (1.f - d2 * (1.f / 12.f) * (1.f - d2 * (1.f / 30.f)));
    } else {
      double s = 0.0, c = 1.0;
      eng::smath::sinCos(static_cast<double>(d), s, c);
      sd = static_cast<float>(s);
      cd = static_cast<float>(c);
    }
    const float c = cosines[k], s = sines[k];
    cosines[k] = c * cd - s * sd;
    sines[k] = s * cd + c * sd;
  }
  // qy * qx * qz: z first, then x, then y, as Transform's Euler angles.
  const float gx = cosines[0], fx = sines[0], gy = cosines[1], fy = sines[1], gz = cosines[2], fz = sines[2];
  const float w = gy * gx, x = gy * fx, y = fy * gx, z = -(fy * fx);
  return glm::quat(w * gz - z * fz, x * gz + y * fz, y * gz - x * fz, w * fz + z * gz);
}

}  // namespace Kelu
