#pragma once
// A list of listeners for one control event (click, value changed). Listeners may add or remove
// listeners, or clear the list, while it is being told; removals take effect at once.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for remove().
  int add(Handler handler) {
    const int id = nextId_++;
    entries_.push_back(Entry{id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.handler.reset();
    compact();
  }
  void removeAll() {
    for (auto& e : entries_) e.handler.reset();
    compact();
  }
  int count() const {
    int n = 0;
    for (auto& e : entries_) n += e.handler ? 1 : 0;
    return n;
  }

  void invoke(Args... args) {
    ++depth_;
    // Listeners added while telling wait for the next time.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      // A copy of the shared handle keeps the handler alive even if it removes itself.
      std::shared_ptr<Handler> h = entries_[i].handler;
      if (h && *h) (*h)(args...);
    }
    --depth_;
    compact();
  }

 private:
  struct Entry {
    int id;
    std::shared_ptr<Handler> handler;
  };
  void compact() {
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.handler; });
  }

  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace eng
