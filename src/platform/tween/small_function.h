#pragma once
// A move-only callable that keeps small captures (a few pointers and values) inside itself, so
// that creating a tween with a callback does not touch the heap. Larger captures fall back to one
// heap block. Like std::function, calling an empty one is a bug (asserted).
#include <cassert>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace eng {

template <class Signature, std::size_t Capacity = 48>
class SmallFunction;

template <class R, class... A, std::size_t Capacity>
class SmallFunction<R(A...), Capacity> {
 public:
  SmallFunction() = default;
  SmallFunction(std::nullptr_t) {}

  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> && std::is_invocable_r_v<R, D&, A...>>>
  SmallFunction(F&& f) {
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (f == nullptr) return;
    }
    if constexpr (kInline<D>) {
      ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
      ops_ = &kInlineOps<D>;
    } else {
      ::new (static_cast<void*>(buffer_)) D*(new D(std::forward<F>(f)));
      ops_ = &kHeapOps<D>;
    }
  }

  SmallFunction(SmallFunction&& other) noexcept { takeFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      reset();
      takeFrom(other);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { reset(); }

  explicit operator bool() const { return ops_ != nullptr; }

  R operator()(A... args) const {
    assert(ops_ && "calling an empty SmallFunction");
    return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<A>(args)...);
  }

  void reset() {
    if (ops_) ops_->destroy(buffer_);
    ops_ = nullptr;
  }

  // True when the callable lives in the inline buffer (for tests of the no-allocation promise).
  bool isInline() const { return ops_ && ops_->isInline; }

 private:
  struct Ops {
    R (*invoke)(void*, A&&...);
    void (*move)(void* dst, void* src);  // move-constructs into dst and destroys src
    void (*destroy)(void*);
    bool isInline;
  };

  template <class D>
  static constexpr bool kInline = sizeof(D) <= Capacity &&
                                  alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static constexpr Ops kInlineOps = {
      [](void* p, A&&... a) -> R { return std::invoke(*static_cast<D*>(p), std::forward<A>(a)...); },
      [](void* dst, void* src) {
        ::new (dst) D(std::move(*static_cast<D*>(src)));
        static_cast<D*>(src)->~D();
      },
      [](void* p) { static_cast<D*>(p)->~D(); },
      true,
  };

  template <class D>
  static constexpr Ops kHeapOps = {
      [](void* p, A&&... a) -> R { return std::invoke(**static_cast<D**>(p), std::forward<A>(a)...); },
      [](void* dst, void* src) { ::new (dst) D*(*static_cast<D**>(src)); },
      [](void* p) { delete *static_cast<D**>(p); },
      false,
  };

  void takeFrom(SmallFunction& other) noexcept {
    if (!other.ops_) return;
    other.ops_->move(buffer_, other.buffer_);
    ops_ = std::exchange(other.ops_, nullptr);
  }

  alignas(std::max_align_t) unsigned char buffer_[Capacity];
  const Ops* ops_ = nullptr;
};

}  // namespace eng
