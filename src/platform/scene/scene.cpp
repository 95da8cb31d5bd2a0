/*
 * Builds and tears down scenes, each a set of root objects filled by a registered builder
 * function. Async loads and unloads only join pending_; completePending(), which the frame loop
 * calls before the start hooks, carries them out in request order, while loadNow() builds on the
 * spot. While a builder runs, building_ points at its scene, so new objects are directed there.
 * Teardown goes through Runtime::destroyObjectNow(), so a runtime must be current.
 */
#include "platform/scene/scene.h"

#include <algorithm>

#include "platform/base/freed_heap.h"
#include "platform/base/log.h"
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"

namespace eng {

Scene::Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
Scene::~Scene() = default;

void Scene::getRootObjects(std::vector<Object*>& out) const {
  for (auto& r : roots_) out.push_back(r.get());
}

Scenes::Scenes() = default;
Scenes::~Scenes() = default;

void Scenes::registerScene(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }

bool Scenes::hasScene(const std::string& name) const { return builders_.count(name) != 0; }

std::shared_ptr<SceneOperation> Scenes::loadAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<SceneOperation>();
  pending_.push_back(Pending{name, mode, nullptr, op});
  return op;
}

std::shared_ptr<SceneOperation> Scenes::unloadAsync(Scene* scene) {
  auto op = std::make_shared<SceneOperation>();
  // A null scene or a second request gets an operation that is already done and failed, so callers
  // need not test for a null result.
  if (!scene || scene->unloading_) {
    op->isDone = true;
    op->failed = true;
    return op;
  }
  scene->unloading_ = true;
  pending_.push_back(Pending{scene->name(), LoadSceneMode::Additive, scene, op});
  return op;
}

Scene* Scenes::loadNow(const std::string& name) { return build(name, LoadSceneMode::Single); }

int Scenes::onLoaded(LoadedHandler handler) {
  handlers_.emplace_back(nextHandlerId_, std::move(handler));
  return nextHandlerId_++;
}

void Scenes::removeLoadedHandler(int id) {
  std::erase_if(handlers_, [id](auto& h) { return h.first == id; });
}

Scene* Scenes::findByName(const std::string& name) const {
  for (auto& s : scenes_)
    if (s->name() == name) return s.get();
  return nullptr;
}

Scene* Scenes::active() const { return active_; }

Scene* Scenes::targetForNewObjects() {
  if (building_) return building_;
  if (active_) return active_;
  // Objects made before any scene was loaded (tests, tools) go into an untitled scene.
  scenes_.push_back(std::unique_ptr<Scene>(new Scene("Untitled", nextHandle_++)));
  active_ = scenes_.back().get();
  active_->loaded_ = true;
  return active_;
}

// Held apart from scenes_, so a Single load, which unloads the scenes listed there, leaves its
// objects alone.
Scene* Scenes::dontDestroyOnLoadScene() {
  if (!dontDestroy_) {
    dontDestroy_.reset(new Scene("DontDestroyOnLoad", 0));
    dontDestroy_->loaded_ = true;
  }
  return dontDestroy_.get();
}

Scene* Scenes::build(const std::string& name, LoadSceneMode mode) {
  // An unknown name is rejected before anything is unloaded, so a Single load that fails this way
  // leaves the current scenes standing.
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    log::error("Scene '" + name + "' is not a registered scene asset");
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    // unloadNow() erases from scenes_, so the loop walks a copy of the pointers.
    std::vector<Scene*> old;
    for (auto& s : scenes_) old.push_back(s.get());
    for (Scene* s : old) unloadNow(s);
  }
  scenes_.push_back(std::unique_ptr<Scene>(new Scene(name, nextHandle_++)));
  Scene* scene = scenes_.back().get();
  // Unloading the old scenes clears active_, so a Single load makes the new scene active; an
  // Additive load keeps the scene that was active.
  if (!active_) active_ = scene;
  Scene* outer = building_;
  building_ = scene;
  Builder builder = it->second;  // a copy: the builder may register more scenes
  builder(*scene);
  building_ = outer;
  scene->loaded_ = true;
  // Handlers may subscribe or unsubscribe while being called.
  auto handlers = handlers_;
  for (auto& [id, handler] : handlers) {
    if (!scene->loaded_) break;
    handler(*scene, mode);
  }
  return scene;
}

// The loop relies on destroyObjectNow() detaching the root from roots_. Hooks run while the scene
// is still listed, and it is freed only afterwards.
void Scenes::unloadNow(Scene* scene) {
  Runtime& rt = Runtime::current();
  scene->loaded_ = false;
  scene->unloading_ = true;
  while (!scene->roots_.empty()) rt.destroyObjectNow(scene->roots_.back().get());
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [scene](auto& s) { return s.get() == scene; });
  if (it == scenes_.end()) return;
  std::unique_ptr<Scene> owned = std::move(*it);
  scenes_.erase(it);
  // The oldest remaining scene takes over when the active one goes, or none if the list is empty.
  if (active_ == scene) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
}

void Scenes::completePending() {
  // About a second after the last loads, when the new scene's first frames are done.
  constexpr int kHeapReleaseDelayFrames = 60;
  // A batch finished in frame 100 releases in frame 160, unless another batch restarts the count;
  // 0 means nothing is due.
  if (heapReleaseIn_ > 0 && --heapReleaseIn_ == 0) releaseFreedHeap();
  if (pending_.empty()) return;
  // Requests made while these complete wait for the next frame.
  std::vector<Pending> batch;
  batch.swap(pending_);
  for (auto& p : batch) {
    if (p.unload) {
      unloadNow(p.unload);
    } else {
      p.op->scene = build(p.name, p.mode);
      p.op->failed = p.op->scene == nullptr;
    }
    p.op->isDone = true;
  }
  // What the old scenes and the builds' scratch freed goes back to the system.
  heapReleaseIn_ = kHeapReleaseDelayFrames;
}

// Pending requests are dropped and their operations are not marked done here. The scene kept
// across loads is emptied after the others, though its Scene object stays.
void Scenes::destroyAll() {
  Runtime& rt = Runtime::current();
  pending_.clear();
  while (!scenes_.empty()) {
    Scene* s = scenes_.back().get();
    while (!s->roots_.empty()) rt.destroyObjectNow(s->roots_.back().get());
    scenes_.pop_back();
  }
  if (dontDestroy_) {
    while (!dontDestroy_->roots_.empty()) rt.destroyObjectNow(dontDestroy_->roots_.back().get());
  }
  active_ = nullptr;
}

}  // namespace eng
