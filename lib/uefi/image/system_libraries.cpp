// What Debian's static libraries expect of a C library, beyond runtime.cpp.

#include <cstddef>

#include "lib/uefi/hardware.h"

// NOLINTBEGIN(readability-identifier-naming, bugprone-reserved-identifier): the names are given.
extern "C" {

char* strchr(const char* text, int character) {
  for (; *text != static_cast<char>(character); ++text) {
    if (*text == 0) return nullptr;
  }
  return const_cast<char*>(text);
}

void* __memset_chk(void* destination, int value, size_t size, size_t room) {
  if (size > room) qv::HaltForever();
  return __builtin_memset(destination, value, size);
}

void __assert_fail(const char*, const char*, unsigned, const char*) { qv::HaltForever(); }
void __stack_chk_fail() { qv::HaltForever(); }

}  // extern "C"
// NOLINTEND(readability-identifier-naming, bugprone-reserved-identifier)
