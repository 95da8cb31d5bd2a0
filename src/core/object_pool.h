#pragma once
// Last-in-first-out pool of reusable copies of one template. The pool never destroys copies and
// never touches their active state, parent or placement: whoever spawned a copy decides where it
// lives until it hands it back.
#include <type_traits>
#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/resources.h"

namespace Kelu {

// T is eng::Object or a component type found on the copy's root object.
template <class T>
class ObjectPool {
 public:
  ObjectPool() = default;
  ObjectPool(eng::Prefab templateObject, int capacity) { Init(std::move(templateObject), capacity); }

  void Init(eng::Prefab templateObject, int capacity) {
    inactive.clear();
    inactive.reserve(capacity > 0 ? static_cast<std::size_t>(capacity) : 0);
    templ = std::move(templateObject);
  }

  // The copy handed back last, or a new copy of the template (at the template's own placement,
  // with no parent). A template that is missing gives null.
  T* Spawn() {
    while (!inactive.empty()) {
      eng::Ref<T> top = inactive.back();
      inactive.pop_back();
      // A copy destroyed while parked (its old parent went away) cannot be reused.
      if (T* item = top.get(); item && !Pending(item)) return item;
    }
    eng::Object* copy = templ.instantiate(nullptr);
    if (!copy) return nullptr;
    if constexpr (std::is_same_v<T, eng::Object>) {
      return copy;
    } else {
      return copy->getComponent<T>();
    }
  }

  void Despawn(T* item) {
    if (!item || Pending(item)) return;
    inactive.emplace_back(item);
  }

  // Destroys every copy handed back (at the end of the frame) and keeps none.
  void DestroyAll() {
    for (const eng::Ref<T>& ref : inactive)
      if (T* item = ref.get()) eng::destroy(Root(item));
    inactive.clear();
  }

  // From now on new copies are of `templateObject`; `dress` makes each copy handed back look
  // like one (the copies are kept).
  template <class Dress>
  void Retemplate(eng::Prefab templateObject, Dress dress) {
    templ = std::move(templateObject);
    for (const eng::Ref<T>& ref : inactive)
      if (T* item = ref.get(); item && !Pending(item)) dress(*item);
  }

  std::size_t InactiveCount() const { return inactive.size(); }
  const eng::Prefab& Template() const { return templ; }

 private:
  static eng::Object* Root(T* item) {
    if constexpr (std::is_same_v<T, eng::Object>) {
      return item;
    } else {
      return &item->gameObject();
    }
  }
  static bool Pending(T* item) {
    if constexpr (std::is_same_v<T, eng::Object>) {
      return item->destroyPending();
    } else {
      return item->destroyPending() || item->gameObject().destroyPending();
    }
  }

  std::vector<eng::Ref<T>> inactive;  // the last handed back at the end
  eng::Prefab templ;
};

}  // namespace Kelu
