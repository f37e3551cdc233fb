// The default values of variables, in SMM. A `context` belongs to the platform and is only passed
// through.
#pragma once

#include "qv/setting_registry.h"
#include "uefi/variable.h"

namespace qv {

// The default is either `data` or what `function` makes. The row has to outlive its registration.
struct VariableDefault {
  // `*data` must be null, and becomes SMM pool that the caller frees.
  using Function = Status(EFIAPI*)(void* context, void** data, size_t* size);

  const char16_t* name;
  const Guid* vendor;
  const void* data;
  uint64_t size;
  Function function;
  uint64_t reserved[2];
};
static_assert(sizeof(VariableDefault) == 56);

// What the four operations do with a table is up to the platform.
struct VariableDefaultsRegistryProtocol {
  static constexpr Guid kGuid = "3D6A1546-80E9-46FD-A7CA-CCDF1FA632C0"_guid;
  using Operation = Status(EFIAPI*)(void* context, const VariableDefault* rows, size_t count);

  Status(EFIAPI* Register)(const VariableDefault* rows, size_t count);
  Operation Operation1;
  Operation Operation2;
  Operation Operation3;
  Operation Operation4;
};

struct SmmVariableWriterProtocol {
  static constexpr Guid kGuid = "FD4E7631-3558-4C24-ADD3-C47EBEAB9267"_guid;
  UnusedSlot unused_0;
  Status(EFIAPI* Write)(void* context, const char16_t* name, const Guid* vendor,
                        VariableAttributes attributes, size_t size, const void* data);
};

// The registry's operations, applied to the variables of OS recovery.
struct OsRecoveryVariableDefaultsProtocol {
  static constexpr Guid kGuid = "84F50270-B497-450D-98AF-F5CB392420F5"_guid;
  using Member = Status(EFIAPI*)(void* context);

  Member Operation1;
  Member Operation3;
  Member Operation4;
  Member Unsupported;
  Member Operation2;
};

struct OsRecoveryDefaultsGateProtocol {
  static constexpr Guid kGuid = "C5C077D6-FF65-4FD5-A6F1-308EE38074D3"_guid;
  Boolean(EFIAPI* AllowsHook)();
};

// Called in this order during a reset to defaults, the second once for each pair of keys.
struct OsRecoveryDefaultsHookProtocol {
  static constexpr Guid kGuid = "67401556-6254-4E81-98DD-620822318713"_guid;
  Status(EFIAPI* ResetRecoveryHookFlags)();
  Status(EFIAPI* MatchRecoveryIdPair)(const OptionKeys* keys);
  Status(EFIAPI* WriteRecoveryDefaults)(void* context);
};

}  // namespace qv
