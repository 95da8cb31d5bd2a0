#pragma once
// The physics step: moves rigid bodies, finds the overlapping trigger pairs and reports them to
// the components of both objects. One world per runtime; the game makes it next to the Runtime
// and hands it to Runtime::addSystem. Colliders and bodies join it by themselves when enabled.
//
// Trigger hooks: a pair is two colliders on different objects whose layers the matrix lets meet,
// at least one being a trigger. When it starts, every active and enabled component of each object
// gets onTriggerEnter with the other collider; while it lasts, onTriggerStay each step; when it
// ends onTriggerExit. A pair ends when the volumes part, when the layers stop meeting, or when a
// collider leaves the world (disabled, object deactivated or destroyed): that exit is delivered at
// once, while the leaving collider is still whole. Hooks go to the collider's own object only, not
// to the object of an ancestor's rigid body. Components being destroyed get no hooks, and nothing
// is reported once the runtime is quitting. Within a step, pairs report in the order their
// colliders joined the world, so a run replays exactly.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/physics/broad_phase.h"
#include "platform/physics/layer_matrix.h"
#include "platform/scene/entity.h"
#include "platform/scene/runtime.h"

namespace eng {

class Collider;
class Object;
class Rigidbody;

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& current();
  static PhysicsWorld* currentOrNull();

  glm::vec3 gravity() const { return gravity_; }
  void setGravity(glm::vec3 g) { gravity_ = g; }

  void setLayerCollision(int a, int b, bool collide);
  bool layersCollide(int a, int b) const { return layers_.collide(a, b); }

  void fixedStep(float dt) override;

  int colliderCount() const { return static_cast<int>(proxies_.size()); }
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  // Pairs found overlapping by the last step (minus those that ended since).
  int pairCount() const { return static_cast<int>(pairs_.size()) - deadPairs_; }
  bool isTouching(const Collider& a, const Collider& b) const;

  // Registration, used by Collider and Rigidbody.
  void addCollider(Collider* c);
  void removeCollider(Collider* c, bool notify);
  void addBody(Rigidbody* b);
  void removeBody(Rigidbody* b);

 private:
  enum class EventKind : uint8_t { None, Enter, Stay, Exit };
  struct Proxy {
    Collider* collider;
    Object* object;
    uint32_t id;
    int layer;
    bool trigger;
    bool fresh;  // no step has seen it yet
    bool moved;  // volume, layer or trigger flag changed this step
  };
  struct Pair {
    uint64_t key;  // lower proxy id in the high half
    Collider* a;   // both null once a collider of the pair left the world (until the next step)
    Collider* b;
    uint8_t announced;  // bit 0: a's object has heard the enter, bit 1: b's
  };
  struct Event {
    Ref<Collider> a;
    Ref<Collider> b;
    uint64_t key = 0;
    EventKind kind = EventKind::None;
    uint8_t sides = 3;                                // which objects hear it (bit 0: a's, bit 1: b's)
    int reach[2] = {kAllComponents, kAllComponents};  // components of each that hear it
  };
  // The enter being delivered: a collider that leaves meanwhile sends its exit only to the
  // components that have had the enter.
  struct EnterInProgress {
    uint64_t key = 0;
    int side = 0;
    int component = 0;
  };
  static constexpr int kAllComponents = 1 << 30;

  void findPairs();
  void collectEvents();
  void deliverStepEvents();
  void deliverExitsNow(std::size_t from);
  void deliver(const Event& e);
  void deliverSide(const Event& e, int side, uint32_t& checked);
  bool stillValid(const Event& e) const;
  Pair* findPair(uint64_t key);
  const Pair* findPair(uint64_t key) const;
  void countPairs(const std::vector<Pair>& pairs, int delta);
  // Appends the indices in pairs_ of the live pairs of proxy `id`, in key order.
  void pairsOf(uint32_t id, int count, std::vector<uint32_t>& out);

  static PhysicsWorld* current_;
  glm::vec3 gravity_{0.f, -9.81f, 0.f};
  LayerMatrix layers_;
  bool layersChanged_ = false;
  uint32_t nextProxyId_ = 1;

  std::vector<Proxy> proxies_;
  std::vector<Rigidbody*> bodies_;
  BroadPhase broad_;
  // Indices in proxies_ in the order of the last sweep (those without a usable box at the end),
  // so that the next sweep starts nearly sorted.
  std::vector<uint32_t> sweepOrder_;
  std::vector<uint32_t> unboxed_;
  std::vector<Pair> pairs_;    // sorted by key
  std::vector<Pair> found_;    // this step's pairs while they are gathered
  std::vector<Pair> tested_;   // pairs with a moved volume that the narrow phase confirmed
  std::vector<Event> events_;  // this step's events, delivered in order
  std::vector<Event> urgent_;  // exits of colliders leaving the world, a stack for nested leaves
  std::size_t cursor_ = 0;     // the step event being delivered
  bool delivering_ = false;
  uint32_t departures_ = 0;        // colliders that left the world, ever
  uint32_t departuresAtStep_ = 0;  // ... when this step's pairs were settled
  EnterInProgress enter_;

  int deadPairs_ = 0;  // pairs_ of colliders that left since the step
  // (higher proxy id << 32 | index in pairs_), sorted: where a collider's pairs are when it is
  // the pair's higher id; made when first needed after a step.
  std::vector<uint64_t> byHigher_;
  bool byHigherStale_ = true;
  std::vector<uint32_t> leaving_;  // the pairs of the collider leaving the world
};

}  // namespace eng
