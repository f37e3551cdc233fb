#pragma once

#include "lib/driver-support/setting_buffers.h"
#include "qv/config_channel.h"

namespace qv::config_tool {

// A password in SMRAM. It lives on the stack, and is zeroed at its end.
class PasswordText {
 public:
  // Copies the whole characters of the caller's field, after `prefix`.
  explicit PasswordText(Bytes field, Text prefix = {}) {
    TextAppend(record_, prefix);
    const std::span room = std::span(characters_).first(kLongest).subspan(record_.length);
    const size_t count = std::min(field.size() / sizeof(char16_t), room.size());
    CopyMemBounded(MutableElementBytes(room.first(count)), field);
    record_.length += count;
  }
  PasswordText(const PasswordText&) = delete;
  PasswordText& operator=(const PasswordText&) = delete;
  ~PasswordText() { SecureZero(MutableBytesOf(characters_)); }

  // The text is followed by a NUL that the length does not count.
  TextBuffer record() const { return record_; }

 private:
  static constexpr size_t kLongest =
      Text(kPlainPasswordPrefix).size() + kMaxConfigPasswordSize / sizeof(char16_t);

  std::array<char16_t, kLongest + 1> characters_{};
  TextBuffer record_ = EmptyTextBuffer(characters_);
};

}  // namespace qv::config_tool
