// The headers of a PE image, as far as they say what it is.
#pragma once

#include "uefi/base.h"

namespace qv {

struct DosHeader {
  static constexpr uint16_t kMagic = 0x5A4D;

  uint16_t magic;
  uint8_t dos_fields[58];
  uint32_t pe_offset;
};
static_assert(sizeof(DosHeader) == 64);

enum class PeMachine : uint16_t { kEfiByteCode = 0x0EBC, kX64 = 0x8664 };
enum class PeFormat : uint16_t { kPe32 = 0x10B, kPe32Plus = 0x20B };
enum class PeSubsystem : uint16_t { kEfiApplication = 10 };

// As long as those of PE32+. The named fields lie at the same offsets in PE32.
struct PeHeaders {
  static constexpr uint32_t kSignature = Signature("PE\0\0");

  uint32_t signature;
  PeMachine machine;
  uint8_t rest_of_file_header[18];
  PeFormat format;
  uint8_t layout_and_versions[66];
  PeSubsystem subsystem;
  uint8_t rest_of_optional_header[170];
};
static_assert(offsetof(PeHeaders, format) == 0x18 && offsetof(PeHeaders, subsystem) == 0x5C &&
              sizeof(PeHeaders) == 264);

}  // namespace qv
