/*
 * Turns a handle into its pooled slot anew on each call, then reads or changes that slot. Setters
 * do nothing on a dead handle and still return it, so a chain carries on; queries answer with zero
 * or false. The calls that may run user code, restart and kill, hold a BusyScope so that the slot
 * is not recycled under them.
 */
#include "platform/tween/tween.h"

#include <algorithm>
#include <limits>

#include "platform/tween/tween_id.h"
#include "platform/tween/tweens.h"

namespace eng {

using detail::IdKind;

detail::TweenSlot* Tween::slot(const Tween& h) {
  // Zero is never given to a slot, so a default-made handle ends here without asking for the tween
  // system.
  if (h.generation_ == 0) return nullptr;
  Tweens* tweens = Tweens::currentOrNull();
  return tweens ? tweens->resolve(h) : nullptr;
}

bool Tween::isActive() const { return slot(*this) != nullptr; }

bool Tween::isPlaying() const {
  auto* s = slot(*this);
  return s && s->playing;
}

Tween& Tween::setEase(Ease curve) {
  if (auto* s = slot(*this)) s->ease = curve;
  return *this;
}

Tween& Tween::setDelay(float seconds) {
  if (auto* s = slot(*this)) {
    s->delay = seconds > 0.f ? seconds : 0.f;
    // Once the tween has begun, a new delay only counts for restarts.
    if (!s->started) s->delayLeft = s->delay;
  }
  return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
  if (auto* s = slot(*this)) {
    // Any negative count becomes -1 and 0 becomes 1, so -3 means endless.
    s->loops = loops < 0 ? -1 : std::max(loops, 1);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::setId(int64_t id) {
  if (auto* s = slot(*this)) {
    s->idKind = IdKind::Number;
    s->id = id;
  }
  return *this;
}

Tween& Tween::setId(std::string_view name) {
  if (auto* s = slot(*this)) {
    s->idKind = IdKind::Name;
    s->id = tweenNameId(name);
  }
  return *this;
}

Tween& Tween::setTarget(Ref<Entity> target) {
  // A transform tween keeps its object as the target: that is what guards the transform.
  if (auto* s = slot(*this); s && !s->transform) {
    // Read before target is moved away. The flag tells a tween that has no target from one whose
    // target was destroyed later, which tick drops.
    s->hasTarget = target.get() != nullptr;
    s->target = std::move(target);
  }
  return *this;
}

Tween& Tween::setUpdate(bool unscaled) {
  if (auto* s = slot(*this)) s->unscaled = unscaled;
  return *this;
}

Tween& Tween::onUpdate(TweenCallback fn) {
  if (auto* s = slot(*this)) s->onUpdate = std::move(fn);
  return *this;
}

Tween& Tween::onComplete(TweenCallback fn) {
  if (auto* s = slot(*this)) s->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::pause() {
  if (auto* s = slot(*this)) s->playing = false;
  return *this;
}

Tween& Tween::play() {
  if (auto* s = slot(*this)) s->playing = true;
  return *this;
}

Tween& Tween::restart(bool includeDelay) {
  if (slot(*this)) {
    Tweens& tweens = Tweens::current();
    Tweens::BusyScope busy(tweens);
    tweens.restart(index_, includeDelay);
  }
  return *this;
}

void Tween::kill(bool complete) {
  if (!slot(*this)) return;
  Tweens& tweens = Tweens::current();
  Tweens::BusyScope busy(tweens);
  if (complete)
    tweens.complete(index_);
  else
    tweens.release(index_);
}

float Tween::elapsed(bool includeLoops) const {
  auto* s = slot(*this);
  if (!s) return 0.f;
  // With 2 loops done, 1.5 seconds a loop and position 0.5, this gives 3.5, or 0.5 without the
  // loops.
  return s->position + (includeLoops ? static_cast<float>(s->loop) * s->duration : 0.f);
}

float Tween::duration(bool includeLoops) const {
  auto* s = slot(*this);
  if (!s) return 0.f;
  if (!includeLoops) return s->duration;
  return s->loops < 0 ? std::numeric_limits<float>::infinity() : s->duration * static_cast<float>(s->loops);
}

int Tween::completedLoops() const {
  auto* s = slot(*this);
  // The last loop is not counted during the final step: a tween of 3 loops shows 2 there, then 0
  // once its handle is dead.
  return s ? s->loop : 0;
}

float Tween::delay() const {
  auto* s = slot(*this);
  return s ? s->delay : 0.f;
}

}  // namespace eng
