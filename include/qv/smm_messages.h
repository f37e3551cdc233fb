// The bodies of the messages that drivers send to the platform's SMM handlers. kGuid is the header
// GUID. An address names a copy in the communication region; a handler must check it like any other
// outside input. The sender presets `status` to an error, and the handler replaces it.
#pragma once

#include "uefi/base.h"

namespace qv {

// The body for a handler that has several functions.
struct SmmFunctionRequest {
  PhysicalAddress data;  // 0 without data. The answer is written over it.
  uint32_t data_size;    // On return the size of the answer or, with kBufferTooSmall, the need.
  uint8_t function;
  uint8_t reserved[3];
  Status status;
};
static_assert(sizeof(SmmFunctionRequest) == 24);

enum class Disk0MapKind : uint32_t { kUefi = 0, kLegacy = 1 };

// Hands SMM the device paths of a boot order, as text.
struct Disk0MapSmmRequest {
  static constexpr Guid kGuid = "CA9F989D-EF13-41D6-A5C4-0F380C35DAE0"_guid;
  Disk0MapKind kind;
  uint32_t reserved;
  Status status;
  uint64_t text_size;  // In bytes, with the terminator.
  PhysicalAddress text;
};
static_assert(sizeof(Disk0MapSmmRequest) == 32);

enum class PlatformQuery : uint8_t {
  kHasClearPasswordJumper = 0,
  kIsClearPasswordJumperRemoved = 1,
};

struct PlatformQuerySmmMessage {
  static constexpr Guid kGuid = "FEFB7305-20A7-4780-8848-F8ACFEAEB72E"_guid;
  PlatformQuery request;
  uint8_t answer;  // 0 for no.
};
static_assert(sizeof(PlatformQuerySmmMessage) == 2);

enum class FactoryWriteKind : uint8_t { kCheckFeatureByte, kWriteFactoryConfig, kWriteBuildId };

// The body of a FactoryWriteSmmMessage.
struct FactoryWriteRequest {
  static constexpr Guid kGuid = "3B46CDA7-0BD6-4323-A03B-BDF94A023F0A"_guid;
  FactoryWriteKind kind;
  uint8_t reserved[7];
  PhysicalAddress text;  // UCS-2 with its terminator.
  Status status;
};
static_assert(sizeof(FactoryWriteRequest) == 24);

enum class DefaultsKind : uint8_t {
  kSaveCustom = 1,
  kApplyCustom = 2,
  kApplyFactory = 3,
  kRestoreSecurity = 4,
  kKind5 = 5,
};

struct SetupDefaultsSmmRequest {
  static constexpr Guid kGuid = "B9990DD7-4FD0-44D3-B301-663AC9FED2B6"_guid;
  uint8_t count;
  DefaultsKind kind;
  uint8_t reserved[6];
  PhysicalAddress entry;  // One SetupDefaultsEntry whatever `count` says, or 0.
  Status status;
};
static_assert(sizeof(SetupDefaultsSmmRequest) == 24);

}  // namespace qv
