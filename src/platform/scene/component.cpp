/*
 * Ties a component to its object and the runtime: switching it on or off refreshes its per-frame
 * hooks, sends the matching onEnable or onDisable and queues start, while routines are handed to
 * the runtime.
 */
#include "platform/scene/component.h"

#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::update() { Runtime::current().hookMissing(this, false); }

void Component::lateUpdate() { Runtime::current().hookMissing(this, true); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (object_) object_->noteChange();
  // Before it wakes only the flag changes; Object's attach or propagateActive reads it later.
  if (!awoken_) return;
  Runtime& rt = Runtime::current();
  rt.refreshHooks(this);
  if (destroyPending()) return;
  if (enabled && object_->activeInHierarchy() && !enabledNotified_) {
    // Set before the hook runs, so a setEnabled(false) inside onEnable still gets its onDisable.
    enabledNotified_ = true;
    onEnable();
    rt.queueStart(this);
  } else if (!enabled && enabledNotified_) {
    enabledNotified_ = false;
    onDisable();
  }
}

RoutineHandle Component::startRoutine(Routine routine) {
  // A refused routine yields handle 0.
  if (!routine.valid() || !object_->activeInHierarchy() || destroyPending()) return 0;
  return Runtime::current().addRoutine(this, routine.release());
}

void Component::stopRoutine(RoutineHandle handle) { Runtime::current().stopRoutine(handle); }

void Component::stopAllRoutines() {
  if (routineCount_ > 0) Runtime::current().stopRoutinesOf(this);
}

}  // namespace eng
