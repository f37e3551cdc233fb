// Views of raw bytes, and bounded ways between bytes and records.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>

namespace qv {

using Bytes = std::span<const uint8_t>;
using MutableBytes = std::span<uint8_t>;

// A type whose bytes are its whole value. Views are left out so that a view is never mistaken for
// what it shows.
template <class T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::ranges::borrowed_range<T>;

template <PlainRecord T>
Bytes BytesOf(const T& record) {
  return {reinterpret_cast<const uint8_t*>(&record), sizeof record};
}

template <PlainRecord T>
MutableBytes MutableBytesOf(T& record) {
  return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

// The bytes of the elements of a span, text or vector.
template <class Range>
Bytes ElementBytes(const Range& range) {
  return {reinterpret_cast<const uint8_t*>(range.data()), range.size() * sizeof *range.data()};
}

template <class Range>
MutableBytes MutableElementBytes(Range&& range) {
  return {reinterpret_cast<uint8_t*>(range.data()), range.size() * sizeof *range.data()};
}

bool IsBufferEqual(Bytes a, Bytes b);
bool IsFilledWith(Bytes bytes, uint8_t value);

// Copies as much as both sides have, and returns that count. The two may overlap.
size_t CopyMemBounded(MutableBytes destination, Bytes source);

// Zeroes in a way that the compiler may not drop, though nothing reads the bytes again.
void SecureZero(MutableBytes bytes);

// `size` bytes at `offset`, unless they reach past the end.
constexpr std::optional<Bytes> Slice(Bytes bytes, size_t offset, size_t size) {
  if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
  return bytes.subspan(offset, size);
}

// The record at the start of `bytes`. A short one reads as zero-padded.
template <PlainRecord T>
T LoadRecord(Bytes bytes) {
  T record{};
  CopyMemBounded(MutableBytesOf(record), bytes);
  return record;
}

// The record at `offset`, unless it reaches past the end.
template <PlainRecord T>
std::optional<T> LoadWholeRecord(Bytes bytes, size_t offset = 0) {
  const std::optional<Bytes> slice = Slice(bytes, offset, sizeof(T));
  if (!slice) return std::nullopt;
  return LoadRecord<T>(*slice);
}

// Takes pieces off the front of a buffer. A piece that is not all there takes nothing.
class ByteReader {
 public:
  explicit ByteReader(Bytes bytes) : rest_(bytes) {}

  std::optional<Bytes> Take(size_t size) {
    const std::optional<Bytes> piece = Slice(rest_, 0, size);
    if (piece) rest_ = rest_.subspan(size);
    return piece;
  }

  template <PlainRecord T>
  std::optional<T> Read() {
    const std::optional<Bytes> piece = Take(sizeof(T));
    if (!piece) return std::nullopt;
    return LoadRecord<T>(*piece);
  }

  Bytes rest() const { return rest_; }

 private:
  Bytes rest_;
};

}  // namespace qv
