/*
 * Runs the fixed step: bodies move first, then overlapping pairs are found, compared with the
 * previous step's pairs and turned into enter, stay and exit events, which are delivered last.
 * Pairs are identified by a key made of two proxy ids and kept sorted by it, so that merging,
 * lookup and event order all rest on the same ordering. Colliders and bodies hold back-pointers
 * and slots into the world's arrays, which must change together with those arrays.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "platform/physics/collider.h"
#include "platform/physics/gjk.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/object.h"

namespace eng {

PhysicsWorld* PhysicsWorld::current_ = nullptr;

namespace {
bool finite(const Aabb& b) {
  // NaN fails every comparison; such a box would break the sort.
  return b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.z <= b.max.z && b.max.x - b.min.x < 1e30f &&
         b.max.y - b.min.y < 1e30f && b.max.z - b.min.z < 1e30f;
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
  assert(current_ == nullptr && "only one physics world may exist at a time");
  current_ = this;
  proxies_.reserve(1024);
  bodies_.reserve(256);
  pairs_.reserve(1024);
  found_.reserve(1024);
  tested_.reserve(1024);
  byHigher_.reserve(1024);
  sweepOrder_.reserve(1024);
  unboxed_.reserve(64);
  leaving_.reserve(64);
  events_.reserve(1024);
  urgent_.reserve(64);
}

// Clears the back-pointers of everything still registered, so that a collider or body outliving
// the world does not call into it when it is disabled or destroyed.
PhysicsWorld::~PhysicsWorld() {
  for (Proxy& p : proxies_) {
    p.collider->world_ = nullptr;
    p.collider->proxy_ = -1;
    p.collider->pairCount_ = 0;
  }
  for (Rigidbody* b : bodies_) {
    b->world_ = nullptr;
    b->slot_ = -1;
  }
  if (Runtime* rt = Runtime::currentOrNull()) rt->removeSystem(this);
  if (current_ == this) current_ = nullptr;
}

PhysicsWorld& PhysicsWorld::current() {
  assert(current_ && "no physics world exists");
  return *current_;
}

PhysicsWorld* PhysicsWorld::currentOrNull() { return current_; }

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
  if (layers_.collide(a, b) == collide) return;
  layers_.set(a, b, collide);
  layersChanged_ = true;
}

void PhysicsWorld::addCollider(Collider* c) {
  if (c->world_) return;
  c->world_ = this;
  c->proxy_ = static_cast<int>(proxies_.size());
  c->proxyId_ = nextProxyId_++;
  c->pairCount_ = 0;
  // Ids restart at 1 after the counter wraps, so 0 is never handed out.
  if (nextProxyId_ == 0) nextProxyId_ = 1;
  proxies_.push_back(Proxy{c, &c->gameObject(), c->proxyId_, c->gameObject().layer(), c->isTrigger(), true, true});
  // The sweep order must hold each proxy index exactly once; findPairs asserts that the sizes
  // match.
  sweepOrder_.push_back(static_cast<uint32_t>(c->proxy_));
}

void PhysicsWorld::addBody(Rigidbody* b) {
  if (b->world_) return;
  b->world_ = this;
  b->slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(b);
}

void PhysicsWorld::removeBody(Rigidbody* b) {
  if (b->world_ != this) return;
  const auto slot = static_cast<std::size_t>(b->slot_);
  // The last body fills the gap, so removal takes constant time but changes the order of bodies_.
  // If b is itself the last, these lines assign it to itself, and its slot is reset only
  // afterwards.
  bodies_[slot] = bodies_.back();
  bodies_[slot]->slot_ = static_cast<int>(slot);
  bodies_.pop_back();
  b->world_ = nullptr;
  b->slot_ = -1;
}

void PhysicsWorld::fixedStep(float dt) {
  // Integrating before findPairs lets the refreshed volumes include this step's motion.
  for (Rigidbody* b : bodies_) b->integrate(dt, gravity_);
  findPairs();
  collectEvents();
  deliverStepEvents();
}

void PhysicsWorld::findPairs() {
  // A change in the matrix can start or end pairs between volumes at rest, so every proxy counts
  // as moved for this one step.
  const bool everyoneMoved = layersChanged_;
  layersChanged_ = false;
  for (Proxy& p : proxies_) {
    const int layer = p.object->layer();
    const bool trigger = p.collider->isTrigger();
    // Called for every proxy before the sweep, because the code below reads bounds_ and shape_
    // directly without refreshing them.
    const bool reshaped = p.collider->refreshShape();
    p.moved = everyoneMoved || p.fresh || reshaped || layer != p.layer || trigger != p.trigger;
    p.fresh = false;
    p.layer = layer;
    p.trigger = trigger;
  }
  assert(sweepOrder_.size() == proxies_.size());
  broad_.clear(true);
  unboxed_.clear();
  for (const uint32_t i : sweepOrder_) {
    const Aabb& box = proxies_[i].collider->bounds_;
    if (finite(box))
      broad_.add(box, i);
    else
      unboxed_.push_back(i);
  }

  // Volumes that kept still, with the same layers and flags, keep last step's answer: only pairs
  // with a changed volume go through the narrow phase.
  tested_.clear();
  broad_.forEachPair([this](uint32_t i, uint32_t j) {
    const Proxy* pa = &proxies_[i];
    const Proxy* pb = &proxies_[j];
    if (!pa->moved && !pb->moved) return;
    if (!pa->trigger && !pb->trigger) return;
    if (pa->object == pb->object) return;
    if (!layers_.collide(pa->layer, pb->layer)) return;
    // With the lower id first, a pair has one key whichever way the sweep reports it: ids 7 and 3
    // give 3 in the high half and 7 in the low half.
    if (pa->id > pb->id) std::swap(pa, pb);
    if (overlaps(pa->collider->shape_, pb->collider->shape_))
      tested_.push_back(Pair{(uint64_t(pa->id) << 32) | pb->id, pa->collider, pb->collider, 0});
  });
  // Saves the sorted order for the next sweep; the unboxed indices go at the end so that none is
  // lost.
  sweepOrder_.clear();
  for (int k = 0; k < broad_.size(); ++k) sweepOrder_.push_back(broad_.indexAt(k));
  sweepOrder_.insert(sweepOrder_.end(), unboxed_.begin(), unboxed_.end());
  std::sort(tested_.begin(), tested_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

  // Merge them with last step's pairs between still volumes, both in key order.
  found_.clear();
  auto still = [this](const Pair& p) {
    return !proxies_[static_cast<std::size_t>(p.a->proxy_)].moved &&
           !proxies_[static_cast<std::size_t>(p.b->proxy_)].moved;
  };
  std::size_t t = 0;
  for (const Pair& p : pairs_) {
    // A pair with a moved volume is dropped here, since it is in tested_ if it still overlaps.
    // Kept pairs have no moved side and tested ones have at least one, so no key can appear twice.
    if (!p.a || !still(p)) continue;
    while (t < tested_.size() && tested_[t].key < p.key) found_.push_back(tested_[t++]);
    found_.push_back(p);
    found_.back().announced = 0;
  }
  while (t < tested_.size()) found_.push_back(tested_[t++]);
}

void PhysicsWorld::collectEvents() {
  events_.clear();
  std::size_t i = 0, j = 0;
  // Walks both sorted lists at once. Old keys {A, B} against new keys {B, C}, with A < B < C, give
  // exit A, stay B, enter C.
  while (i < pairs_.size() || j < found_.size()) {
    if (i < pairs_.size() && !pairs_[i].a) {
      ++i;  // its exit went when its collider left
      continue;
    }
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      events_.push_back(Event{pairs_[i].a, pairs_[i].b, pairs_[i].key, EventKind::Exit});
      ++i;
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      events_.push_back(Event{found_[j].a, found_[j].b, found_[j].key, EventKind::Enter});
      ++j;
    } else {
      // Both sides heard the enter in an earlier step, so both bits are set at once; new pairs
      // keep 0.
      found_[j].announced = 3;
      events_.push_back(Event{found_[j].a, found_[j].b, found_[j].key, EventKind::Stay});
      ++i;
      ++j;
    }
  }
  // Must run before the swap, while pairs_ still holds the old list. A pair in both lists nets to
  // zero, and dead pairs are skipped.
  countPairs(pairs_, -1);
  countPairs(found_, +1);
  pairs_.swap(found_);
  found_.clear();
  deadPairs_ = 0;
  // The index stores positions in pairs_, which the swap has just replaced.
  byHigherStale_ = true;
  departuresAtStep_ = departures_;
}

void PhysicsWorld::countPairs(const std::vector<Pair>& pairs, int delta) {
  for (const Pair& p : pairs)
    if (p.a) {
      p.a->pairCount_ += delta;
      p.b->pairCount_ += delta;
    }
}

void PhysicsWorld::pairsOf(uint32_t id, int count, std::vector<uint32_t>& out) {
  // Keys with this id in the high half form one contiguous range: id 5 covers 5 << 32 up to, but
  // not including, 6 << 32.
  const uint64_t first = uint64_t(id) << 32, end = (uint64_t(id) + 1) << 32;
  auto lower =
      std::lower_bound(pairs_.begin(), pairs_.end(), first, [](const Pair& p, uint64_t k) { return p.key < k; });
  int asLower = 0;
  for (auto it = lower; it != pairs_.end() && it->key < end; ++it) asLower += it->a != nullptr;
  // Pairs where it is the higher id have lower keys, so they come first.
  if (count > asLower) {
    if (byHigherStale_) {
      byHigher_.clear();
      for (std::size_t k = 0; k < pairs_.size(); ++k) byHigher_.push_back(((pairs_[k].key & 0xffffffffu) << 32) | k);
      std::sort(byHigher_.begin(), byHigher_.end());
      byHigherStale_ = false;
    }
    for (auto it = std::lower_bound(byHigher_.begin(), byHigher_.end(), first); it != byHigher_.end() && *it < end;
         ++it) {
      const auto k = static_cast<uint32_t>(*it & 0xffffffffu);
      // The index may predate a collider's departure, so an entry can point at a pair that has
      // since died.
      if (pairs_[k].a) out.push_back(k);
    }
  }
  for (auto it = lower; it != pairs_.end() && it->key < end; ++it)
    if (it->a) out.push_back(static_cast<uint32_t>(it - pairs_.begin()));
}

PhysicsWorld::Pair* PhysicsWorld::findPair(uint64_t key) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
  return it != pairs_.end() && it->key == key && it->a ? &*it : nullptr;
}

const PhysicsWorld::Pair* PhysicsWorld::findPair(uint64_t key) const {
  return const_cast<PhysicsWorld*>(this)->findPair(key);
}

// Answers from the pairs settled by the last step, not from current positions; Collider::overlaps
// tests the volumes as they are now.
bool PhysicsWorld::isTouching(const Collider& a, const Collider& b) const {
  if (a.world_ != this || b.world_ != this) return false;
  const uint32_t lo = std::min(a.proxyId_, b.proxyId_), hi = std::max(a.proxyId_, b.proxyId_);
  return findPair((uint64_t(lo) << 32) | hi) != nullptr;
}

}  // namespace eng
