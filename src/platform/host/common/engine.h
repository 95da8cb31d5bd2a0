#pragma once
// One running engine: the runtime and the systems every host needs (physics, tweens). Hosts and
// tests make one of these; the window host adds rendering and audio on top.
#include <cstdint>
#include <memory>

namespace eng {

class Runtime;
class PhysicsWorld;
class Tweens;

class Engine {
 public:
  explicit Engine(uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Runtime& runtime() { return *runtime_; }
  PhysicsWorld& physics() { return *physics_; }
  Tweens& tweens() { return *tweens_; }

  void frame(float unscaledDt);

 private:
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<Tweens> tweens_;
};

}  // namespace eng
