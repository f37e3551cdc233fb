// Everything that touches the processor or the chipset directly. Images link image/hardware.cpp;
// host tests link a model of the machine in its place.
#pragma once

#include "lib/uefi/bytes.h"
#include "uefi/base.h"

namespace qv {

uint8_t ReadPort8(uint16_t port);
void WritePort8(uint16_t port, uint8_t value);

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);

struct CpuidRegisters {
  uint32_t eax;
  uint32_t ebx;
  uint32_t ecx;
  uint32_t edx;
};
CpuidRegisters Cpuid(uint32_t leaf);

// Memory that is known by its address alone. The caller vouches that it may be touched.
MutableBytes PhysicalMemory(PhysicalAddress address, size_t size);

[[noreturn]] void HaltForever();

}  // namespace qv
