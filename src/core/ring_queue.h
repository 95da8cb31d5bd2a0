/*
 * Uses a vector as a circle: head_ marks the oldest element's slot, size_ counts the live
 * elements, and logical index i maps to slot (head_ + i) modulo the buffer's length. Pushing
 * writes just past the newest element, doubling a full buffer first, while popping only moves
 * head_ on. Iterators hold a logical index and read through the same mapping, so they never deal
 * with the wrap themselves.
 */
#pragma once
// A first-in-first-out queue on one growing ring buffer: pushing and popping at either end never
// frees, so a queue that keeps about the same length stops allocating (a deque frees and takes
// blocks as it moves along).
#include <cstddef>
#include <iterator>
#include <vector>

namespace Kelu {

// T must be default-constructible and assignable, because slots exist before they are filled.
template <class T>
class RingQueue {
 public:
  // Positions count from the front: after a pop_front an existing iterator refers to the element
  // one further on, while a push_back leaves it on the same element even if the buffer grows.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const RingQueue* q, std::size_t i) : q_(q), i_(i) {}
    reference operator*() const { return (*q_)[i_]; }
    pointer operator->() const { return &(*q_)[i_]; }
    reference operator[](difference_type n) const { return (*q_)[i_ + static_cast<std::size_t>(n)]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator old = *this;
      ++i_;
      return old;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator old = *this;
      --i_;
      return old;
    }
    const_iterator& operator+=(difference_type n) {
      i_ = static_cast<std::size_t>(static_cast<difference_type>(i_) + n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    // Comparisons look at the index alone, so both iterators must belong to the same queue.
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.i_ != b.i_; }
    friend bool operator<(const const_iterator& a, const const_iterator& b) { return a.i_ < b.i_; }
    friend bool operator>(const const_iterator& a, const const_iterator& b) { return a.i_ > b.i_; }
    friend bool operator<=(const const_iterator& a, const const_iterator& b) { return a.i_ <= b.i_; }
    friend bool operator>=(const const_iterator& a, const const_iterator& b) { return a.i_ >= b.i_; }

   private:
    const RingQueue* q_ = nullptr;
    std::size_t i_ = 0;
  };

  // At least one slot is needed: the index is taken modulo the length, and doubling zero would
  // stay zero.
  explicit RingQueue(std::size_t capacity = 16) : buffer_(capacity > 0 ? capacity : 1) {}

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  // With 4 slots and head_ at 3, index 1 lands in slot (3 + 1) % 4 = 0. The index must be below
  // size_, so front and back need a queue that is not empty.
  const T& operator[](std::size_t i) const { return buffer_[(head_ + i) % buffer_.size()]; }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[size_ - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size_}; }

  void push_back(const T& value) {
    if (size_ == buffer_.size()) grow();
    buffer_[(head_ + size_) % buffer_.size()] = value;
    ++size_;
  }
  // Call only when not empty, as size_ is unsigned and would wrap below zero. The old value stays
  // in its slot, with whatever it holds, until a later push overwrites it.
  void pop_front() {
    head_ = (head_ + 1) % buffer_.size();
    --size_;
  }
  void clear() {
    head_ = 0;
    size_ = 0;
  }

 private:
  void grow() {
    std::vector<T> bigger(buffer_.size() * 2);
    // Copying in logical order straightens out the wrap, which is why head_ can restart at 0.
    for (std::size_t i = 0; i < size_; ++i) bigger[i] = (*this)[i];
    buffer_.swap(bigger);
    head_ = 0;
  }

  std::vector<T> buffer_;
  std::size_t head_ = 0;
  std::size_t size_ = 0;
};

}  // namespace Kelu
