// Calling the static libraries that Debian builds with a stack protector.
#pragma once

#include "lib/uefi/hardware.h"

namespace qv {

// Their code reads its guard value through FS, which in firmware points at address 0. This points
// FS at a block of its own for as long as it lives.
class StackGuardScope {
 public:
  StackGuardScope() : previous_base_(ReadMsr(kFsBaseMsr)) {
    WriteMsr(kFsBaseMsr, reinterpret_cast<uintptr_t>(&block_));
  }
  StackGuardScope(const StackGuardScope&) = delete;
  StackGuardScope& operator=(const StackGuardScope&) = delete;
  ~StackGuardScope() { WriteMsr(kFsBaseMsr, previous_base_); }

 private:
  static constexpr uint32_t kFsBaseMsr = 0xC0000100;

  struct ThreadBlock {
    uint8_t unused[0x28] = {};
    // Starts with a zero byte, which a runaway string copy cannot reproduce and get past.
    uint64_t guard = 0x5D3A91C7E4B26F00;
  };

  uint64_t previous_base_;
  ThreadBlock block_;
};

}  // namespace qv
