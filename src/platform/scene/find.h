#pragma once
// Lookups across every loaded scene.
#include "platform/scene/object.h"
#include "platform/scene/runtime.h"
#include "platform/scene/scene.h"

namespace eng {

namespace detail {
template <class T>
T* findInScene(const Scene* scene) {
  if (!scene) return nullptr;
  for (int i = 0; i < scene->rootCount(); ++i) {
    // Only active, enabled components count, as the mainstream engines look them up.
    std::vector<T*> found;
    scene->root(i)->getComponentsInChildren<T>(found, false);
    for (T* t : found)
      if (t->isActiveAndEnabled() && !t->destroyPending()) return t;
  }
  return nullptr;
}
}  // namespace detail

// The first active, enabled component of type T (or a subclass) in the loaded scenes, the one
// being built included (a service placed there may be asked for while its scene is made).
template <class T>
T* findObjectOfType() {
  Scenes& scenes = Runtime::current().scenes();
  for (int i = 0; i < scenes.count(); ++i)
    if (!scenes.at(i)->isUnloading())
      if (T* t = detail::findInScene<T>(scenes.at(i))) return t;
  return detail::findInScene<T>(scenes.dontDestroyOnLoadScene());
}

}  // namespace eng
