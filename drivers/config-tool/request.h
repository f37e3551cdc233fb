// A request from the OS, checked. Its spans are the only ways to the caller's memory that the
// commands get. Their bytes may change at any time and need not be aligned, so they are copied into
// SMRAM once before anything looks at them, and what is written to them is never read back.
#pragma once

#include <optional>

#include "lib/uefi/smm/outside_memory.h"
#include "qv/config_channel.h"

namespace qv::config_tool {

struct PasswordField {
  MutableBytes field;  // At most kMaxConfigPasswordSize bytes, and empty without a password.
  bool encoded;
};

struct Request {
  void SetTextSize(size_t size) const;

  ConfigCommand command;
  // All that an answer may fill, and the start of it that the caller's text size covers.
  MutableBytes region;
  MutableBytes text;
  PasswordField current_password;
  PasswordField new_password;
  MutableBytes text_size_field;
};

// Reads the header at the start of `buffer`, once. Nothing when the request is to be ignored: a
// size is over its limit, or an address names memory that is not the caller's to offer.
std::optional<Request> ReadRequest(MutableBytes buffer, const OutsideMemory& outside_memory);

}  // namespace qv::config_tool
