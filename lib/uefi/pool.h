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

// The block of a vector, apart from the type of its elements. What does not depend on that type
// is compiled here once for all vectors of an image, not once for each type of element.
class PoolBlock {
 protected:
  PoolBlock() = default;
  PoolBlock(PoolBlock&& other) noexcept;
  // Frees the block. The elements are gone by then.
  ~PoolBlock();

  void Swap(PoolBlock& other);

  // For elements that may move byte for byte: copies the elements into a new block for at least
  // `count`, and frees the old block. Changes nothing when it fails or when there is room.
  Status ReserveRelocatable(size_t count, size_t element_size);

  // Forgets the elements past `count`, which need no destructor.
  void Shorten(size_t count);

  // For elements that may move byte for byte: moves those after `index` down over it. The one at
  // `index` is gone by then.
  void CloseGap(size_t index, size_t element_size);

  void* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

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
class PoolVector : detail::PoolBlock {
 public:
  using value_type = T;  // NOLINT(readability-identifier-naming): the standard's name.
  using IsRelocatable = void;

  PoolVector() = default;
  PoolVector(PoolVector&& other) noexcept = default;
  PoolVector& operator=(PoolVector other) noexcept {
    Swap(other);
    return *this;
  }
  ~PoolVector() { Truncate(0); }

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
    return static_cast<T*>(std::exchange(data_, nullptr));
  }

  // After this, growing up to `count` elements cannot fail.
  Status Reserve(size_t count) {
    static_assert(alignof(T) <= kPoolAlignment);
    if constexpr (Relocatable<T>) {
      return ReserveRelocatable(count, kElementSize);
    } else {
      if (count <= capacity_) return Status::kSuccess;
      if (count > kMaxCount) return Status::kOutOfResources;
      PoolVector grown;
      grown.capacity_ = std::max(count, 2 * capacity_);
      grown.data_ = phase::AllocatePool(grown.capacity_ * kElementSize);
      if (!grown.data_) return Status::kOutOfResources;
      for (T& element : *this) new (grown.data() + grown.size_++) T(std::move(element));
      Swap(grown);
      return Status::kSuccess;
    }
  }

  Status Resize(size_t count) {
    TRY(Reserve(count));
    Truncate(count);
    while (size_ < count) new (data() + size_++) T();
    return Status::kSuccess;
  }

  Status Append(T element) {
    TRY(Reserve(size_ + 1));
    new (data() + size_++) T(std::move(element));
    return Status::kSuccess;
  }

  // `elements` must not lie in this vector.
  Status AppendAll(std::span<const T> elements) {
    TRY(Reserve(size_ + elements.size()));
    for (const T& element : elements) new (data() + size_++) T(element);
    return Status::kSuccess;
  }

  // An index past the end appends.
  Status Insert(size_t index, T element) {
    TRY(Append(std::move(element)));
    for (size_t i = size_ - 1; i > index; --i) std::swap(data()[i], data()[i - 1]);
    return Status::kSuccess;
  }

  void Erase(size_t index) {
    if constexpr (Relocatable<T>) {
      data()[index].~T();
      CloseGap(index, kElementSize);
    } else {
      std::move(begin() + index + 1, end(), begin() + index);
      Truncate(size_ - 1);
    }
  }

  void Truncate(size_t count) {
    if constexpr (std::is_trivially_destructible_v<T>) {
      Shorten(count);
    } else {
      while (size_ > count) data()[--size_].~T();
    }
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T* data() { return static_cast<T*>(data_); }
  const T* data() const { return static_cast<const T*>(data_); }
  T* begin() { return data(); }
  const T* begin() const { return data(); }
  T* end() { return data() + size_; }
  const T* end() const { return data() + size_; }
  T& operator[](size_t index) { return data()[index]; }
  const T& operator[](size_t index) const { return data()[index]; }
  T& back() { return data()[size_ - 1]; }
  const T& back() const { return data()[size_ - 1]; }

 private:
  static constexpr size_t kElementSize = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
  // Low enough that neither doubling nor the size in bytes can overflow.
  static constexpr size_t kMaxCount = SIZE_MAX / 4 / kElementSize;
};

using PoolBytes = PoolVector<uint8_t>;

}  // namespace qv
