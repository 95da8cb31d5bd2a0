#pragma once
// Base of everything that lives in a scene (objects and components), and the weak handle to it.
// A destroyed entity compares equal to null through every Ref that points at it.
#include <cstdint>
#include <memory>
#include <type_traits>

namespace eng {

struct LifeToken {
  bool alive = true;
};

class Entity {
 public:
  Entity();
  virtual ~Entity();
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  int instanceId() const { return instanceId_; }
  // True once destroy() was called; the entity itself goes at the end of the frame.
  bool destroyPending() const { return destroyPending_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }

 protected:
  friend class Runtime;
  void markDead() { life_->alive = false; }
  bool destroyPending_ = false;

 private:
  int instanceId_;
  std::shared_ptr<LifeToken> life_;
};

// Weak handle: get() yields nullptr once the entity has been destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* entity) : ptr_(entity), life_(entity ? entity->lifeToken() : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.get() == b.get();
  }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> life_;
};

}  // namespace eng
