#pragma once

#include <sys/io.h>

#include <cstdint>

namespace qv::settings_client {

// False without the right to use the port.
inline bool RaiseSoftwareSmi(uint8_t command, uint64_t rdi) {
  constexpr uint16_t kCommandPort = 0xB2;
  if (ioperm(kCommandPort, 1, 1) != 0) return false;
  // An emulated processor takes the SMI only at the next jump, so one must come before the
  // registers are used for anything else.
  asm volatile("outb %%al, %%dx; jmp 1f; 1:" ::"a"(command), "d"(kCommandPort), "D"(rdi)
               : "memory");
  return true;
}

}  // namespace qv::settings_client
