#pragma once
// A node of a scene: name, layer, active flag, parent and ordered children, a transform and
// components. Objects are owned by their parent (or by their scene when they are roots).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/entity.h"
#include "platform/scene/transform.h"

namespace eng {

class Scene;
class Runtime;

class Object final : public Entity {
 public:
  // Creates an active object in the scene being built, or else the active scene.
  static Object* create(std::string name = "GameObject", Object* parent = nullptr);

  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer & 31; }
  // Sets the layer of this object and its whole subtree.
  void setLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  Object* parent() const { return parent_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Object* child(int index) const { return children_[static_cast<std::size_t>(index)].get(); }
  // Room for `count` children, so that pooled objects coming and going do not grow the list.
  void reserveChildren(int count) { children_.reserve(static_cast<std::size_t>(count > 0 ? count : 0)); }
  // Moves this object under `parent` (nullptr: a root of its scene). With worldPositionStays the
  // world pose is kept, otherwise the local values are.
  void setParent(Object* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling() { setSiblingIndex(1 << 30); }
  bool isChildOf(const Object* ancestor) const;
  // First descendant (depth-first) with the given name, or nullptr.
  Object* findChild(const std::string& name) const;

  // Objects a watcher marked (the user interface marks the nodes it draws) count every change to
  // their placement, activity, children and components in one program-wide number, so the
  // watcher can tell whether anything it shows may have changed since it last looked.
  // `slot` is the watcher's own index for this object, or -1.
  void watch(int slot = -1) {
    watched_ = true;
    watchSlot_ = slot;
  }
  bool watched() const { return watched_; }
  int watchSlot() const { return watchSlot_; }
  static uint64_t watchedChanges() { return watchedChanges_; }
  static void noteWatchedChange() { ++watchedChanges_; }
  void noteChange() const {
    if (watched_) ++watchedChanges_;
  }
  // A change to this object's own pose or look that nothing outside its subtree depends on: it is
  // listed with the watcher's slot, so the watcher may redo that subtree alone. Without a slot, or
  // once the list is full, it counts as any other change.
  struct Moved {
    const Object* object;
    int slot;
  };
  static constexpr std::size_t kMovedCapacity = 256;
  void noteMove() const {
    if (!watched_) return;
    if (moved_.capacity() == 0) moved_.reserve(kMovedCapacity);
    if (watchSlot_ < 0 || moved_.size() == moved_.capacity()) {
      ++watchedChanges_;
      return;
    }
    moved_.push_back(Moved{this, watchSlot_});
  }
  // The moves listed since the watcher last took them (it clears or swaps the list).
  static std::vector<Moved>& watchedMoves() { return moved_; }

  Scene* scene() const { return scene_; }
  // Moves this root object to the scene that survives scene loads.
  void dontDestroyOnLoad();

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component));
    return raw;
  }
  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) return t;
    return nullptr;
  }
  template <class T>
  void getComponents(std::vector<T*>& out) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t) out.push_back(t);
  }
  // This object first, then descendants depth-first; inactive ones only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& child : children_)
      if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    getComponents<T>(out);
    for (auto& child : children_) child->getComponentsInChildren<T>(out, includeInactive);
  }
  // This object, then its ancestors.
  template <class T>
  T* getComponentInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->getComponent<T>()) return t;
    return nullptr;
  }
  int componentCount() const { return static_cast<int>(components_.size()); }
  Component* componentAt(int index) const { return components_[static_cast<std::size_t>(index)].get(); }

 private:
  friend class Runtime;
  friend class Scene;
  friend class Component;
  Object(std::string name, Scene* scene);

  void attach(std::unique_ptr<Component> component);
  void propagateActive(bool parentActive);
  void setSceneRecursive(Scene* scene);
  std::unique_ptr<Object> detachFromOwner();
  void adoptChild(std::unique_ptr<Object> child, int index);

  static inline uint64_t watchedChanges_ = 0;
  static inline std::vector<Moved> moved_;
  std::string name_;
  int layer_ = 0;
  int watchSlot_ = -1;
  bool watched_ = false;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  Object* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_;
};

void destroy(Object* object);
void destroy(Component* component);
template <class T>
void destroy(const Ref<T>& ref) {
  if (T* t = ref.get()) destroy(t);
}

}  // namespace eng
