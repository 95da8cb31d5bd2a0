/*
 * Keeps the object tree and the active state that decides when components wake, enable and
 * disable. Ownership moves by unique_ptr: detachFromOwner takes a node out of its parent's or
 * scene's list, and adoptChild or a push onto a scene's roots gives it a new owner. setActive and
 * setParent both end in propagateActive, which walks down the subtree and calls component hooks.
 * Those hooks may change the same tree or flags, so state is written before each call and read
 * again after it.
 */
#include "platform/scene/object.h"

#include <algorithm>

#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"

namespace eng {

Object::Object(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene), transform_(*this) {}

Object::~Object() {
  // Children and components go first, while this object is still whole.
  children_.clear();
  components_.clear();
}

Object* Object::create(std::string name, Object* parent) {
  Runtime& rt = Runtime::current();
  if (parent) {
    auto owned = std::unique_ptr<Object>(new Object(std::move(name), parent->scene_));
    Object* raw = owned.get();
    // Copied before any component is attached, so under an inactive parent attach leaves awake for
    // later.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    parent->adoptChild(std::move(owned), parent->childCount());
    return raw;
  }
  Scene* scene = rt.scenes().targetForNewObjects();
  auto owned = std::unique_ptr<Object>(new Object(std::move(name), scene));
  Object* raw = owned.get();
  scene->roots_.push_back(std::move(owned));
  return raw;
}

void Object::setLayerRecursively(int layer) {
  setLayer(layer);
  for (auto& c : children_) c->setLayerRecursively(layer);
}

void Object::attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  noteChange();
  // A component added to an inactive object wakes only once the object first becomes active.
  if (!activeInHierarchy_) return;
  Runtime& rt = Runtime::current();
  // Set before awake runs, so if awake switches the object off and on, propagateActive does not
  // wake it a second time.
  raw->awoken_ = true;
  rt.componentAwoken(raw);
  raw->awake();
  // awake may have disabled the component, deactivated the object, destroyed either, or already
  // caused onEnable through setEnabled, so each condition is tested afresh.
  if (raw->enabled_ && activeInHierarchy_ && !raw->destroyPending() && !raw->enabledNotified_) {
    raw->enabledNotified_ = true;
    raw->onEnable();
    rt.queueStart(raw);
  }
}

void Object::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent this changes nothing further: the new activeSelf_ is kept and takes
  // effect when the parent becomes active.
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void Object::propagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // The walk stops where the effective state stays the same: a child with activeSelf_ false stays
  // off when its parent turns on, and nothing below it is visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Only this subtree shows or hides: switched off and on again in one frame, it draws the same.
  noteMove();
  Runtime& rt = Runtime::current();
  // Index loops: hooks may add components or children while we walk.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->awoken_) rt.refreshHooks(c);
    if (c->destroyPending()) continue;
    if (now) {
      if (!c->awoken_) {
        c->awoken_ = true;
        rt.componentAwoken(c);
        c->awake();
      }
      // Reads the member, not `now`, because awake may just have deactivated this object.
      if (activeInHierarchy_ && c->enabled_ && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        c->onEnable();
        rt.queueStart(c);
      }
    } else {
      if (c->routineCount_ > 0) rt.stopRoutinesOf(c);
      // Only a component that had its onEnable gets onDisable, which keeps the two paired.
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->onDisable();
      }
    }
  }
  // Passes the current state, since a hook above may have switched this object again.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->propagateActive(activeInHierarchy_);
}

// The caller receives sole ownership and must place the object in a new list, or it is freed with
// its subtree. scene_ is left as it was, and setParent relies on that when it makes the object a
// root.
std::unique_ptr<Object> Object::detachFromOwner() {
  noteChange();
  std::vector<std::unique_ptr<Object>>& list = parent_ ? parent_->children_ : scene_->roots_;
  // From the back: unloads and pools take the last objects first.
  auto rit = std::find_if(list.rbegin(), list.rend(), [this](auto& p) { return p.get() == this; });
  // A reverse iterator's base() lies one past its element, hence the step first: for the last of 3
  // entries, base() alone is index 3, and after next it is index 2.
  auto it = std::next(rit).base();
  std::unique_ptr<Object> owned = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return owned;
}

void Object::adoptChild(std::unique_ptr<Object> child, int index) {
  noteChange();
  child->parent_ = this;
  // The subtree is walked only when the scene really changes.
  if (child->scene_ != scene_) child->setSceneRecursive(scene_);
  index = std::clamp(index, 0, childCount());
  children_.insert(children_.begin() + index, std::move(child));
}

void Object::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_) c->setSceneRecursive(scene);
}

bool Object::isChildOf(const Object* ancestor) const {
  for (const Object* o = this; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

void Object::setParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->isChildOf(this)) return;  // would make a cycle
  // The world pose depends on the ancestors, so it is read before the object leaves its old
  // parent.
  const glm::vec3 worldPos = transform_.position();
  const glm::quat worldRot = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();

  std::unique_ptr<Object> self = detachFromOwner();
  if (parent) {
    parent->adoptChild(std::move(self), parent->childCount());
  } else {
    scene_->roots_.push_back(std::move(self));
  }
  transform_.invalidate();
  if (worldPositionStays) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    const glm::vec3 parentScale = parent ? parent->transform().lossyScale() : glm::vec3(1.f);
    // Local scale is world scale divided by the parent's, axis by axis: 6 under a parent of 2
    // becomes 3. An axis where the parent is 0 keeps the world value rather than dividing by zero.
    auto safeDiv = [](float a, float b) { return b == 0.f ? a : a / b; };
    transform_.setLocalScale({safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                              safeDiv(worldScale.z, parentScale.z)});
  }
  // Comes last, so hooks set off by an active state that differs under the new parent see the
  // finished move and pose.
  propagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int Object::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Object::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  const int from = siblingIndex();
  // The index is the final position, after removal: moving A to 2 in A B C D gives B C A D.
  // Clamping lets setAsLastSibling pass a huge number.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == from) return;
  noteChange();
  auto owned = std::move(list[static_cast<std::size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

Object* Object::findChild(const std::string& name) const {
  for (auto& c : children_) {
    // A child's whole subtree is searched before its next sibling; this object's own name is not
    // tested.
    if (c->name_ == name) return c.get();
    if (Object* found = c->findChild(name)) return found;
  }
  return nullptr;
}

void Object::dontDestroyOnLoad() {
  // The topmost ancestor is what moves, so calling this on a nested object carries its whole tree
  // along.
  Object* root = this;
  while (root->parent_) root = root->parent_;
  Scene* target = Runtime::current().scenes().dontDestroyOnLoadScene();
  if (root->scene_ == target) return;
  std::unique_ptr<Object> owned = root->detachFromOwner();
  owned->setSceneRecursive(target);
  target->roots_.push_back(std::move(owned));
}

void destroy(Object* object) {
  // Null and repeated calls are ignored, so an object is not queued twice.
  if (object && !object->destroyPending()) Runtime::current().queueDestroy(object);
}

void destroy(Component* component) {
  if (component && !component->destroyPending()) Runtime::current().queueDestroy(component);
}

}  // namespace eng
