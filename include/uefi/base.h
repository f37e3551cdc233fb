// The scalar vocabulary of UEFI on x86-64. Every other declaration builds on this header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/guid.h"
#include "uefi/status.h"

// The calling convention of every function that firmware calls or is called through.
#define EFIAPI __attribute__((ms_abi))

namespace qv {

using Handle = struct OpaqueHandle*;
using EventHandle = struct OpaqueEvent*;
using PhysicalAddress = uint64_t;

inline constexpr size_t kPageSize = 4096;

// A byte that is true when it is not zero. Records and protocol tables use it in place of bool,
// because the other side may hand over any value.
struct Boolean {
  Boolean() = default;
  constexpr Boolean(bool truth) : value(truth ? 1 : 0) {}
  constexpr operator bool() const { return value != 0; }

  uint8_t value;
};

// A slot of a function table that nothing here calls.
using UnusedSlot = void*;

// A four-character signature whose first character is the lowest byte.
consteval uint32_t Signature(const char (&text)[5]) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(text[i]);
  return value;
}

// The links of the circular lists that some protocols hand out.
struct ListEntry {
  ListEntry* next;
  ListEntry* previous;
};

}  // namespace qv
