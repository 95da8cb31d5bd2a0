// Delivery of trigger hooks. Hooks may disable, deactivate or destroy anything, even free objects
// at once (a scene replaced from a hook), so every call first checks that its pair still holds.
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace eng {

void PhysicsWorld::removeCollider(Collider* c, bool notify) {
  if (c->world_ != this) return;
  const auto slot = static_cast<std::size_t>(c->proxy_);
  proxies_[slot] = proxies_.back();
  proxies_[slot].collider->proxy_ = static_cast<int>(slot);
  proxies_.pop_back();
  // The sweep order loses the slot and calls the proxy moved into it by its new index.
  const auto moved = static_cast<uint32_t>(proxies_.size());
  std::size_t kept = 0;
  for (const uint32_t i : sweepOrder_)
    if (i != slot) sweepOrder_[kept++] = i == moved ? static_cast<uint32_t>(slot) : i;
  sweepOrder_.resize(kept);
  c->world_ = nullptr;
  c->proxy_ = -1;
  ++departures_;

  const Runtime* rt = Runtime::currentOrNull();
  notify = notify && rt && !rt->quitRequested();
  const std::size_t from = urgent_.size();
  // Only its own pairs are visited; they stay in place, marked gone, until the next step.
  if (c->pairCount_ > 0) {
    leaving_.clear();
    pairsOf(c->proxyId_, c->pairCount_, leaving_);
    for (const uint32_t k : leaving_) {
      Pair& p = pairs_[k];
      if (notify && p.announced) {
        Event e{p.a, p.b, p.key, EventKind::Exit, p.announced};
        if (enter_.key == p.key) e.reach[enter_.side] = enter_.component + 1;
        urgent_.push_back(std::move(e));
      }
      (p.a == c ? p.b : p.a)->pairCount_ -= 1;
      p.a = p.b = nullptr;
      ++deadPairs_;
    }
    c->pairCount_ = 0;
  }
  if (!notify) return;
  // Exits of this step not yet delivered go now, while the collider is still whole.
  if (delivering_) {
    for (std::size_t k = cursor_ + 1; k < events_.size(); ++k) {
      Event& e = events_[k];
      if (e.kind == EventKind::Exit && (e.a.get() == c || e.b.get() == c)) {
        urgent_.push_back(e);
        e.kind = EventKind::None;
      }
    }
  }
  deliverExitsNow(from);
}

void PhysicsWorld::deliverExitsNow(std::size_t from) {
  // A hook may make another collider leave: its exits go on top of this stack and are delivered
  // (and popped) before we continue here.
  for (std::size_t i = from; i < urgent_.size(); ++i) {
    const Event e = urgent_[i];  // a copy: nested leaves may grow the vector
    deliver(e);
  }
  urgent_.erase(urgent_.begin() + static_cast<std::ptrdiff_t>(from), urgent_.end());
}

void PhysicsWorld::deliverStepEvents() {
  struct Guard {
    PhysicsWorld* w;
    ~Guard() {
      w->delivering_ = false;
      w->cursor_ = 0;
      w->events_.clear();
    }
  } guard{this};
  delivering_ = true;
  // Nothing appends to events_ while it is delivered, so references into it stay valid.
  for (cursor_ = 0; cursor_ < events_.size(); ++cursor_) {
    const Event& e = events_[cursor_];
    if (e.kind != EventKind::None) deliver(e);
  }
}

bool PhysicsWorld::stillValid(const Event& e) const {
  if (!e.a || !e.b) return false;
  // An enter or stay holds while its pair does; the pair goes when either collider leaves.
  if (e.kind == EventKind::Exit || departures_ == departuresAtStep_) return true;
  return findPair(e.key) != nullptr;
}

void PhysicsWorld::deliver(const Event& e) {
  if (e.kind == EventKind::None || !stillValid(e)) return;
  // Valid now; only a collider leaving the world can change that, so recheck only after one did.
  uint32_t checked = departures_;
  if (e.kind != EventKind::Enter) {
    if (e.sides & 1) deliverSide(e, 0, checked);
    if (e.sides & 2) deliverSide(e, 1, checked);
    return;
  }
  for (int side = 0; side < 2; ++side) {
    Pair* p = findPair(e.key);
    if (!p) break;
    p->announced = static_cast<uint8_t>(p->announced | (1 << side));
    enter_ = EnterInProgress{e.key, side, 0};
    deliverSide(e, side, checked);
  }
  enter_ = EnterInProgress{};
}

void PhysicsWorld::deliverSide(const Event& e, int side, uint32_t& checked) {
  for (int i = 0; i < e.reach[side]; ++i) {
    // Checked before touching either collider: a hook may have freed one along with its object.
    if (checked != departures_) {
      if (!stillValid(e)) return;
      checked = departures_;
    }
    Collider& self = side == 0 ? *e.a : *e.b;
    Collider& other = side == 0 ? *e.b : *e.a;
    Object& object = self.gameObject();
    if (i >= object.componentCount()) return;
    Component* c = object.componentAt(i);
    // A component being destroyed has had its onDisable; an object merely queued for destruction
    // lives to the end of the frame and still hears.
    if (c->destroyPending() || !c->isActiveAndEnabled()) continue;
    switch (e.kind) {
      case EventKind::Enter:
        enter_.component = i;
        c->onTriggerEnter(other);
        break;
      case EventKind::Stay: c->onTriggerStay(other); break;
      case EventKind::Exit: c->onTriggerExit(other); break;
      case EventKind::None: return;
    }
  }
}

}  // namespace eng
