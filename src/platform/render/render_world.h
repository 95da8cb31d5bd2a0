#pragma once
// The drawable components that are active and enabled right now. Components join in onEnable
// and leave in onDisable (or when destroyed), so the renderer never walks the scene graph.
#include <cstdint>
#include <vector>

namespace eng {

class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;

namespace detail {

// Unordered set with O(1) add and remove; each member keeps its own slot index.
template <class T>
class Registry {
 public:
  void add(T* item, int& slot) {
    if (slot >= 0) return;
    slot = static_cast<int>(items_.size());
    items_.push_back(item);
    slots_.push_back(&slot);
  }
  void remove(int& slot) {
    if (slot < 0) return;
    const auto i = static_cast<std::size_t>(slot);
    items_[i] = items_.back();
    slots_[i] = slots_.back();
    *slots_[i] = slot;
    items_.pop_back();
    slots_.pop_back();
    slot = -1;
  }
  const std::vector<T*>& items() const { return items_; }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  std::vector<int*> slots_;
};

struct RenderWorld {
  Registry<Camera> cameras;
  Registry<MeshRenderer> renderers;
  Registry<MeshRenderer> occluders;  // renderers among those that say they hold a solid cylinder
  Registry<Light> lights;
  Registry<ParticleSystem> particleSystems;
};

RenderWorld& renderWorld();

}  // namespace detail
}  // namespace eng
