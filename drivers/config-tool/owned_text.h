#pragma once

#include "lib/driver-support/setting_buffers.h"

namespace qv::config_tool {

// A TextBuffer in SMM pool that one command uses again and again.
class OwnedText {
 public:
  // Empties the text, and grows it if it has no room for `capacity` characters.
  Status Reset(size_t capacity) {
    if (capacity > storage_.size()) {
      storage_ = TRY(PoolVector<char16_t>::Allocate(std::max(capacity, kSmallestCapacity)));
    }
    SecureZero(MutableElementBytes(std::span(storage_).first(capacity)));
    record = EmptyTextBuffer(storage_);
    return Status::kSuccess;
  }

  TextBuffer record{};

 private:
  static constexpr size_t kSmallestCapacity = 10;

  PoolVector<char16_t> storage_;
};

}  // namespace qv::config_tool
