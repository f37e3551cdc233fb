// Requests to save or apply default settings, which SMM carries out.
#pragma once

#include "uefi/base.h"

namespace qv {

// Before a save, each varstore is copied to a boot-services variable with this after its name.
inline constexpr char16_t kCustomDefaultsSuffix[] = u"_CUSTOM_BS";

struct SetupDefaultsEntry {
  // The only item in use. Its data, if any, is the administrator password.
  static constexpr uint64_t kCredentialItem = 4;

  uint64_t item;
  const void* data;
  // Callers leave it 0 and publish the size in the PCD kDefaultsDataSizeToken; SMM finds it here.
  uint64_t size;
};
static_assert(sizeof(SetupDefaultsEntry) == 24);

struct SetupDefaultsRequest {
  uint8_t count;
  const SetupDefaultsEntry* entries;  // Only the first reaches SMM.
};
static_assert(sizeof(SetupDefaultsRequest) == 16);

// Each member answers with the SMM handler's status, or kNotStarted when no handler took it.
struct SetupDefaultsProtocol {
  static constexpr Guid kGuid = "B62097BB-458D-48FE-B10E-1773B0435B52"_guid;
  Status(EFIAPI* ApplyFactoryDefaultsRequest)(const SetupDefaultsRequest* request);
  Status(EFIAPI* ApplyCustomDefaultsRequest)(const SetupDefaultsRequest* request);
  Status(EFIAPI* SaveCustomDefaultsRequest)(const SetupDefaultsRequest* request);
  Status(EFIAPI* RestoreSecurityDefaultsRequest)(const SetupDefaultsRequest* request);
  Status(EFIAPI* DefaultsRequestKind5)(const SetupDefaultsRequest* request);
};

}  // namespace qv
