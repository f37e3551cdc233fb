// Bytes and texts as tests write them down.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "uefi/base.h"

namespace qv::fake {

using Blob = std::vector<uint8_t>;
using BlobView = std::span<const uint8_t>;

// Hex("1E 82 0c00"); white space is ignored.
Blob Hex(std::string_view digits);
Blob BlobAt(const void* data, size_t size);

template <class Record>
requires std::is_trivially_copyable_v<Record> Blob BlobOf(const Record& record) {
  return BlobAt(&record, sizeof(record));
}

// Missing bytes read as zero.
template <class Record>
Record RecordIn(BlobView bytes, size_t offset = 0) {
  Record record{};
  if (offset < bytes.size()) {
    std::memcpy(static_cast<void*>(&record), &bytes[offset],
                std::min(sizeof(record), bytes.size() - offset));
  }
  return record;
}

inline Blob Ascii(std::string_view text) { return {text.begin(), text.end()}; }

// UTF-16LE without and with a terminator.
Blob Utf16(std::u16string_view text);
Blob Utf16Z(std::u16string_view text);

Blob Join(std::initializer_list<Blob> parts);
bool Contains(BlobView bytes, BlobView part);

// A device path's bytes up to and including its end node.
Blob DevicePathBytes(const void* path);

// The protocol for a caller's buffer: sets `*size` to the size of `bytes`, and copies them if they
// fit.
Status CopyOut(BlobView bytes, size_t* size, void* buffer);

std::string ToString(std::u16string_view text);  // UTF-8
std::string ToString(const Guid& guid);
std::string ToString(Status status);

}  // namespace qv::fake
