#pragma once
// Scenes: named sets of root objects. A scene asset is a builder registered by name; loading is
// additive (or single) and completes in a later frame, with a loaded notification.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Object;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  int handle() const { return handle_; }
  bool isLoaded() const { return loaded_; }
  // Being unloaded: its objects no longer count as part of the world.
  bool isUnloading() const { return unloading_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }
  Object* root(int index) const { return roots_[static_cast<std::size_t>(index)].get(); }
  void getRootObjects(std::vector<Object*>& out) const;

 private:
  friend class Scenes;
  friend class Object;
  friend class Runtime;
  Scene(std::string name, int handle);

 public:
  ~Scene();

 private:
  std::string name_;
  int handle_;
  bool loaded_ = false;
  bool unloading_ = false;
  std::vector<std::unique_ptr<Object>> roots_;
};

// Progress of one asynchronous load or unload.
struct SceneOperation {
  bool isDone = false;
  Scene* scene = nullptr;  // the loaded scene, once done (null if the asset is unknown)
  bool failed = false;
};

class Scenes {
 public:
  using Builder = std::function<void(Scene&)>;
  using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

  Scenes();
  ~Scenes();

  void registerScene(const std::string& name, Builder builder);
  bool hasScene(const std::string& name) const;

  // Queues a load; it completes during the next frame's scene-load phase.
  std::shared_ptr<SceneOperation> loadAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);
  // Loads and builds a scene at once (the host's first scene).
  Scene* loadNow(const std::string& name);
  std::shared_ptr<SceneOperation> unloadAsync(Scene* scene);

  int onLoaded(LoadedHandler handler);
  void removeLoadedHandler(int id);

  int count() const { return static_cast<int>(scenes_.size()); }
  Scene* at(int index) const { return scenes_[static_cast<std::size_t>(index)].get(); }
  Scene* findByName(const std::string& name) const;
  Scene* active() const;
  void setActive(Scene* scene) { active_ = scene; }
  // The scene objects are created in when they have no parent.
  Scene* targetForNewObjects();
  Scene* dontDestroyOnLoadScene();

  // Runtime side.
  void completePending();
  void destroyAll();

 private:
  struct Pending {
    std::string name;
    LoadSceneMode mode;
    Scene* unload = nullptr;
    std::shared_ptr<SceneOperation> op;
  };
  Scene* build(const std::string& name, LoadSceneMode mode);
  void unloadNow(Scene* scene);

  std::map<std::string, Builder> builders_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> dontDestroy_;
  std::vector<Pending> pending_;
  std::vector<std::pair<int, LoadedHandler>> handlers_;
  Scene* active_ = nullptr;
  Scene* building_ = nullptr;
  int nextHandle_ = 1;
  int nextHandlerId_ = 1;
  // Frames until the freed heap goes back to the system: not while the new scene still builds
  // and allocates (the pass holds the allocator's lock), but once it plays.
  int heapReleaseIn_ = 0;
};

}  // namespace eng
