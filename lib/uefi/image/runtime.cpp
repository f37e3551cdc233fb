// What the compiler and the standard headers expect of a C library.

#include <cstddef>
#include <cstdint>

#include "lib/uefi/hardware.h"

// NOLINTBEGIN(readability-identifier-naming, bugprone-reserved-identifier): the names are given.
extern "C" {

// Eight bytes a step, then the rest: a string instruction costs by the step on many machines.
void* memcpy(void* destination, const void* source, size_t size) {
  void* next = destination;
  size_t words = size / 8;
  size_t rest = size % 8;
  asm volatile("rep movsq" : "+D"(next), "+S"(source), "+c"(words) : : "memory");
  asm volatile("rep movsb" : "+D"(next), "+S"(source), "+c"(rest) : : "memory");
  return destination;
}

void* memmove(void* destination, const void* source, size_t size) {
  const uintptr_t ahead =
      reinterpret_cast<uintptr_t>(destination) - reinterpret_cast<uintptr_t>(source);
  if (ahead >= size) return memcpy(destination, source, size);
  while (size-- > 0)
    static_cast<uint8_t*>(destination)[size] = static_cast<const uint8_t*>(source)[size];
  return destination;
}

void* memset(void* destination, int value, size_t size) {
  const uint64_t pattern = static_cast<uint8_t>(value) * uint64_t{0x0101010101010101};
  void* next = destination;
  size_t words = size / 8;
  size_t rest = size % 8;
  asm volatile("rep stosq" : "+D"(next), "+c"(words) : "a"(pattern) : "memory");
  asm volatile("rep stosb" : "+D"(next), "+c"(rest) : "a"(pattern) : "memory");
  return destination;
}

int memcmp(const void* a, const void* b, size_t size) {
  const auto* left = static_cast<const uint8_t*>(a);
  const auto* right = static_cast<const uint8_t*>(b);
  for (size_t i = 0; i < size; ++i) {
    if (left[i] != right[i]) return left[i] - right[i];
  }
  return 0;
}

void* memchr(const void* memory, int value, size_t size) {
  auto* bytes = static_cast<uint8_t*>(const_cast<void*>(memory));
  for (size_t i = 0; i < size; ++i) {
    if (bytes[i] == static_cast<uint8_t>(value)) return bytes + i;
  }
  return nullptr;
}

size_t strlen(const char* text) {
  size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

void __cxa_pure_virtual() { qv::HaltForever(); }

}  // extern "C"

// Reached by a substr() past the end, which is a bug in the caller.
void std::__throw_out_of_range_fmt(const char*, ...) { qv::HaltForever(); }
// NOLINTEND(readability-identifier-naming, bugprone-reserved-identifier)
