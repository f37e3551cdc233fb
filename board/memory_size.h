#pragma once

#include "lib/driver-support/cmos.h"

namespace qv::board {

// The emulated PC states its memory in CMOS, in units of 64 KB.
inline uint32_t MemoryInMb() {
  constexpr uint8_t kFrom16MbTo4Gb = 0x34;
  constexpr uint8_t kAbove4Gb = 0x5B;
  constexpr uint32_t kUnitsPerMb = 16;
  const auto units = [](uint8_t index, int width) {
    uint32_t value = 0;
    while (width-- > 0) value = value << 8 | CmosRead(index + width);
    return value;
  };
  return 16 + (units(kFrom16MbTo4Gb, 2) + units(kAbove4Gb, 3)) / kUnitsPerMb;
}

}  // namespace qv::board
