#pragma once
// Behaviour attached to an object. Hooks run in this order of life: awake (once, when the object is
// first active), onEnable, start (before its first update), update / lateUpdate each frame,
// onDisable, onDestroy. Trigger, pause and quit hooks are delivered by the runtime.
#include <cstdint>

#include "platform/scene/entity.h"
#include "platform/scene/routine.h"

namespace eng {

class Object;
class Transform;
class Collider;

class Component : public Entity {
 public:
  ~Component() override;

  Object& gameObject() const { return *object_; }
  // Null until the component is added to an object.
  Object* gameObjectOrNull() const { return object_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; it runs at once until its first wait and stops when
  // the object becomes inactive or the component is destroyed.
  RoutineHandle startRoutine(Routine routine);
  void stopRoutine(RoutineHandle handle);
  void stopAllRoutines();

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // The defaults tell the runtime this component has no such hook, so it stops calling it.
  virtual void update();
  virtual void lateUpdate();
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Told to the components of an object about to be destroyed, while its tree is still whole and
  // before any other hook of the destroy: objects they move out of the tree live on (a pool
  // handing its copies to a keeper that outlives the scene).
  virtual void onTreeDestroying() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onApplicationPause(bool) {}
  virtual void onApplicationQuit() {}

 protected:
  Component() = default;

 private:
  friend class Object;
  friend class Runtime;
  Object* object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enabledNotified_ = false;  // onEnable ran and onDisable has not since
  bool started_ = false;
  uint8_t missingHooks_ = 0;  // per-frame hooks found to be the empty defaults
  int routineCount_ = 0;
  uint64_t order_ = 0;      // when it woke: the order hooks run in
  int behaviourSlot_ = -1;  // index in the runtime's list of woken components
  int updateSlot_ = -1;     // indices in the runtime's hook lists
  int lateSlot_ = -1;
  int startSlot_ = -1;  // index in the runtime's start queue while it waits there
};

}  // namespace eng
