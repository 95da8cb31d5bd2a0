// Tweens of a transform's position, scale and rotation.
#include <algorithm>

#include "platform/scene/transform.h"
#include "platform/tween/punch.h"
#include "platform/tween/tweens.h"

namespace eng {

using detail::TweenMode;

namespace {
glm::vec4 v4(glm::vec3 v) { return {v, 0.f}; }
}  // namespace

Tween Tweens::localMove(Transform& t, glm::vec3 to, float duration) {
  return makeTransform(TweenMode::LocalMove, t, v4(to), duration);
}

Tween Tweens::localMoveX(Transform& t, float to, float duration) {
  // The single-axis value travels in x whatever the axis: startup reads the chosen component into
  // x and apply writes x back to it. With a target of 5 on Z the end is (5, 0, 0, 0) and only p[2]
  // changes.
  Tween h = makeTransform(TweenMode::LocalMoveAxis, t, glm::vec4(to, 0.f, 0.f, 0.f), duration);
  // Setting the axis after creation is early enough, as it is first read when the tween starts in
  // a later step. The slot is null if no tween system exists.
  if (auto* s = Tween::slot(h)) s->axis = 0;
  return h;
}

Tween Tweens::localMoveY(Transform& t, float to, float duration) {
  Tween h = makeTransform(TweenMode::LocalMoveAxis, t, glm::vec4(to, 0.f, 0.f, 0.f), duration);
  if (auto* s = Tween::slot(h)) s->axis = 1;
  return h;
}

Tween Tweens::localMoveZ(Transform& t, float to, float duration) {
  Tween h = makeTransform(TweenMode::LocalMoveAxis, t, glm::vec4(to, 0.f, 0.f, 0.f), duration);
  if (auto* s = Tween::slot(h)) s->axis = 2;
  return h;
}

Tween Tweens::move(Transform& t, glm::vec3 worldTo, float duration) {
  return makeTransform(TweenMode::Move, t, v4(worldTo), duration);
}

Tween Tweens::scale(Transform& t, glm::vec3 to, float duration) {
  return makeTransform(TweenMode::LocalScale, t, v4(to), duration);
}

Tween Tweens::localRotateEuler(Transform& t, glm::vec3 to, float duration) {
  return makeTransform(TweenMode::LocalEuler, t, v4(to), duration);
}

Tween Tweens::rotateEuler(Transform& t, glm::vec3 worldTo, float duration) {
  return makeTransform(TweenMode::Euler, t, v4(worldTo), duration);
}

Tween Tweens::rotateAdd(Transform& t, glm::vec3 by, float duration) {
  // The end holds the angles to turn by, not a final rotation; startup uses a zero start for this
  // mode.
  return makeTransform(TweenMode::RotateAdd, t, v4(by), duration);
}

Tween Tweens::punchPosition(Transform& t, glm::vec3 strength, float duration, int vibrato, float elasticity) {
  // The strength takes the place of an end value, and startup copies it to change without
  // subtracting the start.
  Tween h = makeTransform(TweenMode::PunchPosition, t, v4(strength), duration);
  if (auto* s = Tween::slot(h)) {
    s->swings = punchSwings(static_cast<float>(vibrato), duration);
    // Values outside 0 to 1 are pulled to the nearer limit, so 1.5 acts as 1.
    s->elasticity = std::clamp(elasticity, 0.f, 1.f);
  }
  return h;
}

Tween Tweens::punchScale(Transform& t, glm::vec3 strength, float duration, int vibrato, float elasticity) {
  Tween h = makeTransform(TweenMode::PunchScale, t, v4(strength), duration);
  if (auto* s = Tween::slot(h)) {
    s->swings = punchSwings(static_cast<float>(vibrato), duration);
    s->elasticity = std::clamp(elasticity, 0.f, 1.f);
  }
  return h;
}

}  // namespace eng
