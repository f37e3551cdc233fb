// Small services of the platform. Each is optional: without it, its feature does nothing.
#pragma once

#include "uefi/base.h"

namespace qv {

struct RandomServicesProtocol {
  static constexpr Guid kGuid = "EBE5F44E-BE74-4A52-96BE-A0B9DF0AD050"_guid;
  UnusedSlot unused[50];
  // Fills `size` bytes. Null in a platform that has no source of random bytes.
  Status(EFIAPI* GetRandomBytes)(void* buffer, size_t size);
};
static_assert(offsetof(RandomServicesProtocol, GetRandomBytes) == 50 * sizeof(UnusedSlot));

struct FeatureQueryProtocol {
  static constexpr Guid kGuid = "2303A642-7CCC-4AC4-BA62-855FD442FD39"_guid;
  // With both details zero: does the platform take a ProtectedVariableListProtocol?
  static constexpr size_t kVariableProtection = 2;

  Boolean(EFIAPI* IsSupported)(size_t feature, size_t first_detail, size_t second_detail);
};

struct LanguageIndexProtocol {
  static constexpr Guid kGuid = "009CEE77-47F5-17E7-567D-5DB9AB02F71C"_guid;
  // The zero-based place of the current language in the list of SMBIOS type 13.
  Status(EFIAPI* GetLanguageIndex)(uint8_t* index);
};

// Marker: End-of-DXE has already been signalled.
struct EndOfDxeReachedProtocol {
  static constexpr Guid kGuid = "063DE372-CE7E-476F-B55D-30222D606620"_guid;
};

// Marker: the SMBIOS records made from the factory data have been added.
struct SmbiosRecordsReadyProtocol {
  static constexpr Guid kGuid = "9C4CDEAB-ED68-4716-9356-1E957C7FFC1B"_guid;
};

}  // namespace qv
