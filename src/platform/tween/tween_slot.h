#pragma once
// Storage of one pooled tween. Values of every kind (float to colour) are kept as vec4.
#include <cstdint>
#include <glm/vec4.hpp>

#include "platform/scene/entity.h"
#include "platform/tween/ease.h"
#include "platform/tween/small_function.h"
#include "platform/tween/tween.h"

namespace eng {

class Transform;

namespace detail {

using ValueGetter = SmallFunction<glm::vec4()>;
using ValueSetter = SmallFunction<void(glm::vec4)>;

enum class TweenMode : uint8_t {
  Call,   // no value: delayed calls
  Value,  // getter / setter, or a fixed start with a setter
  LocalMove,
  LocalMoveAxis,
  Move,
  LocalScale,
  LocalEuler,
  Euler,
  RotateAdd,
  PunchPosition,
  PunchScale,
};

enum class TweenState : uint8_t { Free, Active, Killed };
enum class IdKind : uint8_t { None, Number, Name };

struct TweenSlot {
  uint32_t generation = 1;
  TweenState state = TweenState::Free;
  TweenMode mode = TweenMode::Call;
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  IdKind idKind = IdKind::None;
  bool playing = true;
  bool started = false;     // start value read
  bool fixedStart = false;  // start given at creation instead of read
  bool unscaled = false;
  bool hasTarget = false;
  uint8_t axis = 0;  // LocalMoveAxis
  int loops = 1;     // -1: endless
  int loop = 0;      // loops completed
  float duration = 0.f;
  float delay = 0.f;
  float delayLeft = 0.f;
  float position = 0.f;  // seconds into the current loop
  int swings = 2;        // punches
  float elasticity = 1.f;
  int64_t id = 0;
  uint64_t birth = 0;  // creation order; tweens born during a pass wait for the next one
  Ref<Entity> target;
  Transform* transform = nullptr;
  // end: the target value (the strength for punches); change: end - start once started;
  // applied: what a RotateAdd tween has turned so far.
  glm::vec4 start{0.f}, end{0.f}, change{0.f}, applied{0.f};
  ValueGetter getter;
  ValueSetter setter;
  TweenCallback onUpdate;
  TweenCallback onComplete;
};

}  // namespace detail
}  // namespace eng
