/*
 * Drives the game one frame at a time and keeps the lists that say which components, routines and
 * systems take part. A component is entered in waking order, queued for start, and put on the
 * update lists once it is started and active; it is forgotten again when destroyed. Hooks may add
 * or remove entries while a list is being walked, so the start, component and routine lists are
 * walked by index, and removed entries are blanked or marked first and erased later. Destruction
 * asked for through queueDestroy() waits until after the late updates.
 */
#include "platform/scene/runtime.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <exception>

#include "platform/base/log.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace eng {

Runtime* Runtime::current_ = nullptr;

namespace {
std::atomic<uint64_t> nextSerial{1};
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Runtime::Runtime(uint64_t seed) : serial_(nextSerial++), random_(seed), scenes_(std::make_unique<Scenes>()) {
  assert(current_ == nullptr && "only one runtime may exist at a time");
  current_ = this;
  behaviours_.reserve(4096);
  startQueue_.reserve(1024);
  destroyQueue_.reserve(256);
  routines_.reserve(64);
}

// The order matters: quit hooks run while the components still exist, and destroyAll() reaches
// this runtime through current(), so current_ is cleared last.
Runtime::~Runtime() {
  quit();
  scenes_->destroyAll();
  // Routines left over belong to components that are gone now.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  current_ = nullptr;
}

Runtime& Runtime::current() {
  assert(current_ && "no runtime is running");
  return *current_;
}

Runtime* Runtime::currentOrNull() { return current_; }

Services& Runtime::services() {
  if (!services_) {
    log::error("This runtime has no outside services: make it through eng::Engine, which takes their description");
    std::abort();
  }
  return *services_;
}

// Systems are not owned and run in the order added. frame() iterates this list directly, so it
// must not change from inside a system's own hook.
void Runtime::addSystem(System* system) { systems_.push_back(system); }

void Runtime::removeSystem(System* system) { std::erase(systems_, system); }

void Runtime::postToMainThread(std::function<void()> fn) {
  std::lock_guard lock(postedMutex_);
  posted_.push_back(std::move(fn));
}

// The batch is swapped out under the lock and run without it, so a function may post another; that
// one lands in posted_ and runs next frame.
void Runtime::runPosted() {
  {
    std::lock_guard lock(postedMutex_);
    if (posted_.empty()) return;
    postedRunning_.swap(posted_);
  }
  for (auto& fn : postedRunning_) fn();
  postedRunning_.clear();
}

void Runtime::frame(float unscaledDt) {
  time_.beginFrame(unscaledDt);
  input_.beginFrame();
  runPosted();
  scenes_->completePending();

  // Leftover time carries over between frames, so fixed steps keep pace with game time. A backlog
  // worth 20 steps runs 8 and drops the rest, so the debt from a slow frame does not pile up.
  fixedAccumulator_ += time_.deltaTime();
  int steps = 0;
  while (fixedAccumulator_ >= Time::kFixedDeltaTime - 1e-6f && steps < kMaxFixedStepsPerFrame) {
    for (System* s : systems_) s->fixedStep(Time::kFixedDeltaTime);
    fixedAccumulator_ -= Time::kFixedDeltaTime;
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0.f;

  runStarts();
  runUpdates(false);
  runRoutines();
  for (System* s : systems_) s->tick();
  runUpdates(true);
  runDestroys();
  for (System* s : systems_) s->render();
}

void Runtime::componentAwoken(Component* c) {
  c->order_ = nextOrder_++;
  c->behaviourSlot_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(c);
}

// Must run after a change to the started, enabled or active state. The value 1 in missingHooks_
// bars a component from the update list and the value 2 from the late list.
void Runtime::refreshHooks(Component* c) {
  const bool live = c->started_ && c->isActiveAndEnabled();
  if (live && !(c->missingHooks_ & 1))
    updates_.add(c, c->order_, c->updateSlot_);
  else
    updates_.remove(c->order_, c->updateSlot_);
  if (live && !(c->missingHooks_ & 2))
    lateUpdates_.add(c, c->order_, c->lateSlot_);
  else
    lateUpdates_.remove(c->order_, c->lateSlot_);
}

void Runtime::hookMissing(Component* c, bool late) {
  c->missingHooks_ |= late ? 2 : 1;
  refreshHooks(c);
}

// startSlot_ is the index in the queue, or negative when not queued. It keeps a component from
// being queued twice and lets forgetComponent() blank its entry directly.
void Runtime::queueStart(Component* c) {
  if (c->started_ || c->startSlot_ >= 0) return;
  c->startSlot_ = static_cast<int>(startQueue_.size());
  startQueue_.push_back(c);
}

void Runtime::runStarts() {
  // Starts may enable further components; those join this same pass.
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    c->startSlot_ = -1;
    // A component disabled since it was queued is dropped here unstarted, and needs another
    // queueStart() to start later.
    if (c->started_ || !c->isActiveAndEnabled()) continue;
    // Marked before start() runs, so a queueStart() from inside it does nothing.
    c->started_ = true;
    refreshHooks(c);
    c->start();
  }
  startQueue_.clear();
}

void Runtime::runUpdates(bool late) {
  // Components woken during this pass wait for the next frame.
  const uint64_t limit = nextOrder_;
  if (late) {
    lateUpdates_.join([](Component* c) -> int& { return c->lateSlot_; });
    lateUpdates_.forEach(limit, [](Component* c) { c->lateUpdate(); });
  } else {
    updates_.join([](Component* c) -> int& { return c->updateSlot_; });
    updates_.forEach(limit, [](Component* c) { c->update(); });
  }
}

RoutineHandle Runtime::addRoutine(Component* owner, Routine::Handle h) {
  const RoutineHandle id = nextRoutineId_++;
  ++owner->routineCount_;
  routines_.push_back(RoutineEntry{id, owner, h, false});
  // Run at once up to the first wait, as the caller expects.
  const RoutineHandle outer = runningRoutine_;
  // The previous id is restored afterwards, because a routine may start another one while it is
  // itself running.
  runningRoutine_ = id;
  bool finished = false;
  try {
    finished = Routine::step(h, time_.frameCount(), time_.time(), time_.realtimeSinceStartup());
  } catch (const std::exception& e) {
    log::error(std::string("Routine failed: ") + e.what());
    finished = true;
  }
  runningRoutine_ = outer;
  if (finished) stopRoutine(id);
  return id;
}

void Runtime::stopRoutine(RoutineHandle id) {
  for (auto& r : routines_) {
    if (r.id != id || r.stopped) continue;
    r.stopped = true;
    --r.owner->routineCount_;
    // A routine that stops itself is destroyed after it has suspended.
    if (id != runningRoutine_ && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
    return;
  }
}

void Runtime::stopRoutinesOf(Component* owner) {
  for (auto& r : routines_)
    if (r.owner == owner && !r.stopped) stopRoutine(r.id);
}

int Runtime::routineCount() const {
  int n = 0;
  for (auto& r : routines_) n += r.stopped ? 0 : 1;
  return n;
}

void Runtime::runRoutines() {
  // Routines added during this pass had their first step in addRoutine(), so they are left for the
  // next frame.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (routines_[i].stopped) continue;
    const RoutineHandle id = routines_[i].id;
    Routine::Handle h = routines_[i].handle;
    runningRoutine_ = id;
    bool finished = false;
    try {
      finished = Routine::step(h, time_.frameCount(), time_.time(), time_.realtimeSinceStartup());
    } catch (const std::exception& e) {
      log::error(std::string("Routine failed: ") + e.what());
      finished = true;
    }
    runningRoutine_ = 0;
    // The vector may have grown while the routine ran; look the entry up again by index.
    RoutineEntry& entry = routines_[i];
    // runningRoutine_ is 0 by now, so stopRoutine() destroys the coroutine itself; the check below
    // is for a routine that stopped itself while running.
    if (finished && !entry.stopped) stopRoutine(id);
    if (entry.stopped && entry.handle) {
      entry.handle.destroy();
      entry.handle = {};
    }
  }
  std::erase_if(routines_, [](const RoutineEntry& r) { return r.stopped && !r.handle; });
}

void Runtime::queueDestroy(Entity* e) {
  e->destroyPending_ = true;
  destroyQueue_.emplace_back(e);
}

void Runtime::runDestroys() {
  // Destroy hooks may destroy more; keep going until the queue is empty.
  for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
    Entity* e = destroyQueue_[i].get();
    if (!e) continue;  // already gone with its parent
    if (auto* o = dynamic_cast<Object*>(e))
      destroyObjectNow(o);
    else if (auto* c = dynamic_cast<Component*>(e))
      destroyComponentNow(c);
  }
  destroyQueue_.clear();
  // Holes are swept once they are half the list, so a removal costs O(1) on average.
  if (behaviourHoles_ > 0 && behaviourHoles_ * 2 >= behaviours_.size()) {
    std::erase(behaviours_, nullptr);
    for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->behaviourSlot_ = static_cast<int>(i);
    behaviourHoles_ = 0;
  }
}

// Takes the component out of the runtime's lists, which hold raw pointers, so it must run before
// the memory is freed. Slots are set to null, not erased, so the indices of other components stay
// right.
void Runtime::forgetComponent(Component* c) {
  if (c->routineCount_ > 0) stopRoutinesOf(c);
  if (c->behaviourSlot_ >= 0) {
    behaviours_[static_cast<std::size_t>(c->behaviourSlot_)] = nullptr;
    c->behaviourSlot_ = -1;
    ++behaviourHoles_;
  }
  updates_.remove(c->order_, c->updateSlot_, true);
  lateUpdates_.remove(c->order_, c->lateSlot_, true);
  if (c->startSlot_ >= 0) {
    startQueue_[static_cast<std::size_t>(c->startSlot_)] = nullptr;
    c->startSlot_ = -1;
  }
}

void Runtime::destroyComponentNow(Component* c) {
  Object& owner = c->gameObject();
  if (c->enabledNotified_) {
    c->enabledNotified_ = false;
    c->onDisable();
  }
  if (c->awoken_) c->onDestroy();
  forgetComponent(c);
  c->markDead();
  owner.noteChange();
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Tears down a subtree in passes: disable hooks throughout, then onDestroy, then forgetting and
// marking dead, with the memory freed last. Hooks therefore run while the tree's objects are still
// allocated. A root with children A and B, where A has child C, is visited as root, A, B, C.
void Runtime::destroyObjectNow(Object* o) {
  for (int i = 0; i < o->componentCount(); ++i)
    if (Component* c = o->componentAt(i); c->awoken_ && !c->destroyPending()) c->onTreeDestroying();
  // Collect the subtree first: hooks run parent first, then children, then everything is freed.
  std::vector<Object*> tree;
  tree.push_back(o);
  for (std::size_t i = 0; i < tree.size(); ++i) {
    tree[i]->destroyPending_ = true;
    for (int k = 0; k < tree[i]->childCount(); ++k) tree.push_back(tree[i]->child(k));
  }
  for (Object* node : tree) {
    for (int i = 0; i < node->componentCount(); ++i) {
      Component* c = node->componentAt(i);
      c->destroyPending_ = true;
      if (c->routineCount_ > 0) stopRoutinesOf(c);
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->onDisable();
      }
    }
  }
  for (Object* node : tree) {
    for (int i = 0; i < node->componentCount(); ++i) {
      Component* c = node->componentAt(i);
      if (c->awoken_) c->onDestroy();
    }
  }
  for (Object* node : tree) {
    for (int i = 0; i < node->componentCount(); ++i) {
      Component* c = node->componentAt(i);
      forgetComponent(c);
      c->markDead();
    }
    node->markDead();
  }
  std::unique_ptr<Object> owned = o->detachFromOwner();
  owned.reset();
}

void Runtime::setPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  // The count is fixed first, so components woken by a hook are not notified in this pass; null
  // slots are removed components.
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled()) c->onApplicationPause(paused);
  if (paused) input_.clear();
}

void Runtime::quit() {
  quitRequested_ = true;
  if (quitNotified_) return;
  // Set before the hooks, so a hook that calls quit() does not start a second round, and neither
  // does the destructor after an earlier quit().
  quitNotified_ = true;
  const std::size_t n = behaviours_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = behaviours_[i]) c->onApplicationQuit();
}

}  // namespace eng
