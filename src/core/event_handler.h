#pragma once
// A callback bound to a receiver and one of its methods. Two handlers are equal when receiver and
// method are the same, even when they were built separately, so a subscriber can unsubscribe with
// a handler it builds anew.
#include <array>
#include <cstring>
#include <functional>
#include <typeinfo>

namespace Kelu {

class EventHandler {
 public:
  template <class C>
  static EventHandler Bind(C* receiver, void (C::*method)(void* data)) {
    EventHandler h;
    h.receiver_ = receiver;
    h.type_ = &typeid(C);
    static_assert(sizeof(method) <= sizeof(h.method_), "member pointer too large");
    std::memcpy(h.method_.data(), &method, sizeof(method));
    h.call_ = [receiver, method](void* data) { (receiver->*method)(data); };
    return h;
  }

  void operator()(void* data) const { call_(data); }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a.receiver_ == b.receiver_ && *a.type_ == *b.type_ && a.method_ == b.method_;
  }

 private:
  EventHandler() = default;
  const void* receiver_ = nullptr;
  const std::type_info* type_ = &typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> method_{};
  std::function<void(void*)> call_;
};

}  // namespace Kelu
