#pragma once
// The components one per-frame hook runs on, in the order they woke. Removal is O(1): the entry
// is marked dead through the index the component keeps, and dead entries are swept out when the
// list next joins. A component that comes back while its dead entry is still there takes the same
// place again; others wait in a small sorted list that a pass also walks (so one that wakes up
// behind the pass's position still runs in it, as a plain walk over all components would).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace eng {

class Component;

class HookList {
 public:
  static constexpr int kNone = -1;
  static constexpr int kWaiting = -2;  // in waiting_, found by its order number

  struct Entry {
    Component* component;
    uint64_t order;
    bool live;
  };

  HookList() {
    entries_.reserve(1024);
    waiting_.reserve(64);
    scratch_.reserve(1024);
  }

  // `slot` is the component's own index into this list.
  void add(Component* c, uint64_t order, int& slot) {
    if (slot >= 0) {
      Entry& e = entries_[static_cast<std::size_t>(slot)];
      if (!e.live) {
        e.live = true;
        --dead_;
      }
      return;
    }
    if (slot == kWaiting) return;
    auto it = std::upper_bound(waiting_.begin(), waiting_.end(), order,
                               [](uint64_t o, const Entry& e) { return o < e.order; });
    waiting_.insert(it, Entry{c, order, true});
    slot = kWaiting;
  }

  // With `gone` the component is being freed: its entry forgets it, so a sweep leaves its slot be.
  void remove(uint64_t order, int& slot, bool gone = false) {
    if (slot >= 0) {
      Entry& e = entries_[static_cast<std::size_t>(slot)];
      if (e.live) {
        e.live = false;
        ++dead_;
      }
      if (gone) {
        e.component = nullptr;
        slot = kNone;
      }
      return;
    }
    if (slot == kWaiting) {
      auto it = std::lower_bound(waiting_.begin(), waiting_.end(), order,
                                 [](const Entry& e, uint64_t o) { return e.order < o; });
      if (it != waiting_.end() && it->order == order) waiting_.erase(it);
      slot = kNone;
    }
  }

  // Merges the waiting entries in and sweeps the dead out; `slotOf` gives a component's slot for
  // this list so it can be renumbered. Never during a pass.
  template <class SlotOf>
  void join(SlotOf slotOf) {
    if (waiting_.empty() && dead_ * 4 <= entries_.size()) return;
    scratch_.clear();
    std::size_t w = 0;
    for (const Entry& e : entries_) {
      while (w < waiting_.size() && waiting_[w].order < e.order) scratch_.push_back(waiting_[w++]);
      if (e.live) scratch_.push_back(e);
    }
    while (w < waiting_.size()) scratch_.push_back(waiting_[w++]);
    // Components whose entries are swept out (alive but switched off) lose their slot.
    for (const Entry& e : entries_)
      if (!e.live && e.component) slotOf(e.component) = kNone;
    entries_.swap(scratch_);
    waiting_.clear();
    dead_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) slotOf(entries_[i].component) = static_cast<int>(i);
  }

  // Calls `fn` on every live component in order, including those that join during the pass
  // behind its position, but none that woke at or after `limit`.
  template <class Fn>
  void forEach(uint64_t limit, Fn fn) {
    const std::size_t n = entries_.size();
    std::size_t i = 0;
    uint64_t last = 0;
    bool any = false;
    for (;;) {
      // The next waiting entry after the last one visited.
      auto it = any ? std::upper_bound(waiting_.begin(), waiting_.end(), last,
                                       [](uint64_t o, const Entry& e) { return o < e.order; })
                    : waiting_.begin();
      while (i < n && !entries_[i].live) ++i;
      const bool fromWaiting = it != waiting_.end() && it->order < limit && (i >= n || it->order < entries_[i].order);
      Component* c = nullptr;
      if (fromWaiting) {
        c = it->component;
        last = it->order;
      } else if (i < n) {
        c = entries_[i].component;
        last = entries_[i++].order;
      } else {
        return;
      }
      any = true;
      fn(c);
    }
  }

  std::size_t size() const { return entries_.size() - dead_ + waiting_.size(); }

 private:
  std::vector<Entry> entries_;
  std::vector<Entry> waiting_;
  std::vector<Entry> scratch_;
  std::size_t dead_ = 0;
};

}  // namespace eng
