#include "lib/uefi/hardware.h"

namespace qv {

uint8_t ReadPort8(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}

void WritePort8(uint16_t port, uint8_t value) {
  asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

uint64_t ReadMsr(uint32_t index) {
  uint32_t low;
  uint32_t high;
  asm volatile("rdmsr" : "=a"(low), "=d"(high) : "c"(index));
  return uint64_t{high} << 32 | low;
}

void WriteMsr(uint32_t index, uint64_t value) {
  const auto low = static_cast<uint32_t>(value);
  const auto high = static_cast<uint32_t>(value >> 32);
  asm volatile("wrmsr" : : "a"(low), "d"(high), "c"(index) : "memory");
}

CpuidRegisters Cpuid(uint32_t leaf) {
  CpuidRegisters out;
  asm volatile("cpuid"
               : "=a"(out.eax), "=b"(out.ebx), "=c"(out.ecx), "=d"(out.edx)
               : "a"(leaf), "c"(0));
  return out;
}

// Firmware runs with memory mapped one to one.
MutableBytes PhysicalMemory(PhysicalAddress address, size_t size) {
  return {reinterpret_cast<uint8_t*>(address), size};
}

void HaltForever() {
  for (;;) asm volatile("cli; hlt");
}

}  // namespace qv
