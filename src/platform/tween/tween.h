#pragma once
// Handle to a running tween or delayed call. It stays safe to use after the tween has ended (or
// after the tween system is gone): every call on a dead handle does nothing and queries answer as
// for a finished tween. Setters chain: Tweens::localMove(t, p, 1).setEase(Ease::InBack).setDelay(.2f)
#include <cstdint>
#include <string_view>

#include "platform/scene/entity.h"
#include "platform/tween/ease.h"
#include "platform/tween/small_function.h"

namespace eng {

namespace detail {
struct TweenSlot;
}

enum class LoopType : uint8_t {
  Restart,      // every loop plays from the start value again
  Yoyo,         // odd loops play backwards
  Incremental,  // every loop continues from where the previous one ended
};

using TweenCallback = SmallFunction<void()>;

class Tween {
 public:
  Tween() = default;

  // False once the tween has completed or was killed.
  bool isActive() const;
  bool isPlaying() const;

  Tween& setEase(Ease curve);
  // Seconds before the first loop starts; the start value is read when it ends.
  Tween& setDelay(float seconds);
  // loops: how many times to play (-1 = without end; 0 counts as 1).
  Tween& setLoops(int loops, LoopType type = LoopType::Restart);
  // Ids group tweens for Tweens::kill / pause / play / isTweening. Number and name ids never match
  // each other. A tween has at most one id; the last set wins.
  Tween& setId(int64_t id);
  Tween& setId(std::string_view name);
  // The tween is killed silently (no value write, no callback) once the target is destroyed.
  // Transform tweens already target the transform's object and ignore this.
  Tween& setTarget(Ref<Entity> target);
  // true: advance by the unscaled frame time, so the tween runs while the game is paused.
  Tween& setUpdate(bool unscaled);
  // Called after every step that wrote a value.
  Tween& onUpdate(TweenCallback fn);
  // Called once when the tween completes, or is killed with complete = true. The handle is already
  // dead when it runs, so it may store a new tween in the same handle variable.
  Tween& onComplete(TweenCallback fn);

  Tween& pause();
  Tween& play();
  // Back to the start value of the first loop and playing; waits for the delay again if asked.
  Tween& restart(bool includeDelay = true);
  // complete = true: jumps to the end value (the end of the current loop for endless tweens),
  // calls onUpdate and onComplete once. Otherwise stops where it is, without callbacks.
  void kill(bool complete = false);

  // Seconds played, without the delay; includeLoops adds the loops already completed.
  float elapsed(bool includeLoops = true) const;
  // Seconds of one loop, or of all loops (infinity for endless tweens).
  float duration(bool includeLoops = true) const;
  int completedLoops() const;
  float delay() const;

  friend bool operator==(const Tween&, const Tween&) = default;

 private:
  friend class Tweens;
  static detail::TweenSlot* slot(const Tween& h);
  Tween(uint32_t index, uint32_t generation, uint32_t owner) : index_(index), generation_(generation), owner_(owner) {}

  uint32_t index_ = 0;
  uint32_t generation_ = 0;  // 0: never pointed at a tween
  uint32_t owner_ = 0;       // which tween system made it
};

}  // namespace eng
