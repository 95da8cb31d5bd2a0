#pragma once
// The frame loop and the services every object reaches: time, input, randomness, scenes,
// resources, and the platform's outside services of the engine that made it. One frame runs: input -> scene loads ->
// fixed physics steps -> start hooks -> update hooks (creation order) -> routines -> tweens and delayed calls -> late
// hooks -> destroys -> render.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/input.h"
#include "platform/base/random.h"
#include "platform/base/time.h"
#include "platform/scene/entity.h"
#include "platform/scene/hook_list.h"
#include "platform/scene/resources.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"

namespace eng {

class Component;
class Object;
class Services;

// A subsystem driven by the frame loop (physics, tweens, rendering, audio).
class System {
 public:
  virtual ~System() = default;
  virtual void fixedStep(float /*dt*/) {}
  virtual void tick() {}    // after routines: tweens and delayed calls
  virtual void render() {}  // after destroys
};

class Runtime {
 public:
  explicit Runtime(uint64_t seed = 1);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime; exactly one exists while the game or a test runs.
  static Runtime& current();
  static Runtime* currentOrNull();
  // Changes with every runtime, so class-wide caches can tell a new run from the old one.
  uint64_t serial() const { return serial_; }

  Time& time() { return time_; }
  Input& input() { return input_; }
  Random& random() { return random_; }
  Scenes& scenes() { return *scenes_; }
  Resources& resources() { return resources_; }
  // The outside services the engine was made with (platform/services/services.h). A runtime
  // made on its own has none: asking for them stops the program with a message saying so.
  Services& services();
  void setServices(Services* services) { services_ = services; }

  void addSystem(System* system);
  void removeSystem(System* system);

  // Runs one frame that lasted `unscaledDt` seconds.
  void frame(float unscaledDt);
  // App focus lost / regained; hooks receive onApplicationPause.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Tells every component the app quits (once), then asks the host to stop.
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Runs `fn` on the main thread at the start of the next frame; callable from any thread.
  void postToMainThread(std::function<void()> fn);

  // Bookkeeping used by Object and Component.
  void componentAwoken(Component* c);
  // Puts a component on, or takes it off, the per-frame hook lists after its started, enabled or
  // active state changed.
  void refreshHooks(Component* c);
  // The component's update (or lateUpdate) is the empty default: it leaves that list for good.
  void hookMissing(Component* c, bool late);
  void queueStart(Component* c);
  void queueDestroy(Entity* e);
  void destroyObjectNow(Object* o);
  void destroyComponentNow(Component* c);
  RoutineHandle addRoutine(Component* owner, Routine::Handle h);
  void stopRoutine(RoutineHandle id);
  void stopRoutinesOf(Component* owner);
  int routineCount() const;

 private:
  struct RoutineEntry {
    RoutineHandle id;
    Component* owner;
    Routine::Handle handle;
    bool stopped;
  };
  void runPosted();
  void runStarts();
  void runUpdates(bool late);
  void runRoutines();
  void runDestroys();
  void forgetComponent(Component* c);

  static Runtime* current_;
  uint64_t serial_;
  Time time_;
  Input input_;
  Random random_;
  std::unique_ptr<Scenes> scenes_;
  Resources resources_;
  Services* services_ = nullptr;
  std::vector<System*> systems_;
  std::vector<Component*> behaviours_;  // every woken component, in waking order; null = removed
  std::size_t behaviourHoles_ = 0;
  uint64_t nextOrder_ = 1;
  HookList updates_;
  HookList lateUpdates_;
  std::vector<Component*> startQueue_;
  std::vector<Ref<Entity>> destroyQueue_;
  std::vector<RoutineEntry> routines_;
  RoutineHandle nextRoutineId_ = 1;
  RoutineHandle runningRoutine_ = 0;
  float fixedAccumulator_ = 0.f;
  bool paused_ = false;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
  std::vector<std::function<void()>> postedRunning_;
};

}  // namespace eng
