// Owners of pool memory. They free what they hold, and say so when they cannot allocate.
#pragma once

#include <algorithm>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "lib/uefi/bytes.h"
#include "lib/uefi/phase.h"
#include "lib/uefi/result.h"

namespace qv {

inline constexpr size_t kPoolAlignment = 8;

// One object in pool.
template <class T>
class PoolPtr {
 public:
  using IsRelocatable = void;

  PoolPtr() = default;
  PoolPtr(PoolPtr&& other) noexcept : object_(other.Release()) {}
  PoolPtr& operator=(PoolPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~PoolPtr() {
    if (!object_) return;
    object_->~T();
    phase::FreePool(object_);
  }

  template <class... Args>
  static Result<PoolPtr> Make(Args&&... args) {
    static_assert(alignof(T) <= kPoolAlignment);
    void* memory = phase::AllocatePool(sizeof(T));
    if (!memory) return Status::kOutOfResources;
    return Adopt(new (memory) T{std::forward<Args>(args)...});
  }

  // Takes over what a firmware service allocated for its caller.
  static PoolPtr Adopt(T* object) {
    PoolPtr owner;
    owner.object_ = object;
    return owner;
  }

  // Hands the object to someone who will free it.
  [[nodiscard]] T* Release() { return std::exchange(object_, nullptr); }

  T* get() const { return object_; }
  T& operator*() const { return *object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

namespace detail {

// Copies `size` elements of `element_size` bytes into a new block for at least `count`, and frees
// the old block. Changes nothing when it fails. One function for every vector of relocatable
// elements keeps the images small.
Status GrowRelocatableBlock(void*& data, size_t& capacity, size_t size, size_t count,
                            size_t element_size);

}  // namespace detail

// What may move to another address byte for byte, the old copy being dropped unseen: plain records,
// and whatever holds no pointer into itself, such as the owners of pool memory, which say so by
// `using IsRelocatable = void;`.
template <class T>
concept Relocatable = std::is_trivially_copyable_v<T> || requires {
  typename T::IsRelocatable;
};

// A growable array in pool. An operation that fails leaves it as it was.
template <class T>
class PoolVector {
 public:
  using value_type = T;  // NOLINT(readability-identifier-naming): the standard's name.
  using IsRelocatable = void;

  PoolVector() = default;
  PoolVector(PoolVector&& other) noexcept { Swap(other); }
  PoolVector& operator=(PoolVector other) noexcept {
    Swap(other);
    return *this;
  }
  ~PoolVector() {
    Truncate(0);
    if (data_) phase::FreePool(data_);
  }

  // `count` value-initialised (for plain types: zero) elements.
  static Result<PoolVector> Allocate(size_t count) {
    PoolVector vector;
    TRY(vector.Resize(count));
    return vector;
  }

  static Result<PoolVector> CopyOf(std::span<const T> elements) {
    PoolVector vector;
    TRY(vector.AppendAll(elements));
    return vector;
  }

  // Takes over what a firmware service allocated for its caller.
  static PoolVector Adopt(T* elements, size_t count) {
    PoolVector vector;
    vector.data_ = elements;
    vector.size_ = vector.capacity_ = elements ? count : 0;
    return vector;
  }

  // Hands the elements to someone who will free them.
  [[nodiscard]] T* Release() {
    size_ = capacity_ = 0;
    return std::exchange(data_, nullptr);
  }

  // After this, growing up to `count` elements cannot fail.
  Status Reserve(size_t count) {
    static_assert(alignof(T) <= kPoolAlignment);
    if (count <= capacity_) return Status::kSuccess;
    if constexpr (Relocatable<T>) {
      void* data = data_;
      TRY(detail::GrowRelocatableBlock(data, capacity_, size_, count, kElementSize));
      data_ = static_cast<T*>(data);
      return Status::kSuccess;
    } else {
      if (count > kMaxCount) return Status::kOutOfResources;
      PoolVector grown;
      grown.capacity_ = std::max(count, 2 * capacity_);
      grown.data_ = static_cast<T*>(phase::AllocatePool(grown.capacity_ * kElementSize));
      if (!grown.data_) return Status::kOutOfResources;
      for (T& element : *this) new (grown.data_ + grown.size_++) T(std::move(element));
      Swap(grown);
      return Status::kSuccess;
    }
  }

  Status Resize(size_t count) {
    TRY(Reserve(count));
    Truncate(count);
    while (size_ < count) new (data_ + size_++) T();
    return Status::kSuccess;
  }

  Status Append(T element) {
    TRY(Reserve(size_ + 1));
    new (data_ + size_++) T(std::move(element));
    return Status::kSuccess;
  }

  // `elements` must not lie in this vector.
  Status AppendAll(std::span<const T> elements) {
    TRY(Reserve(size_ + elements.size()));
    for (const T& element : elements) new (data_ + size_++) T(element);
    return Status::kSuccess;
  }

  // An index past the end appends.
  Status Insert(size_t index, T element) {
    TRY(Append(std::move(element)));
    for (size_t i = size_ - 1; i > index; --i) std::swap(data_[i], data_[i - 1]);
    return Status::kSuccess;
  }

  void Erase(size_t index) {
    std::move(begin() + index + 1, end(), begin() + index);
    Truncate(size_ - 1);
  }

  void Truncate(size_t count) {
    while (size_ > count) data_[--size_].~T();
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  const T* begin() const { return data_; }
  T* end() { return data_ + size_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t index) { return data_[index]; }
  const T& operator[](size_t index) const { return data_[index]; }
  T& back() { return data_[size_ - 1]; }
  const T& back() const { return data_[size_ - 1]; }

 private:
  static constexpr size_t kElementSize = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
  // Low enough that neither doubling nor the size in bytes can overflow.
  static constexpr size_t kMaxCount = SIZE_MAX / 4 / kElementSize;

  void Swap(PoolVector& other) {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

using PoolBytes = PoolVector<uint8_t>;

}  // namespace qv
