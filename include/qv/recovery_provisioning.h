// Where a network recovery comes from and when one is due, as an administrator has provisioned it.
#pragma once

#include <array>

#include "uefi/base.h"

namespace qv {

// Only carried from the provisioning to the agent.
using ProvisioningBlock = std::array<uint8_t, 256>;

// The three texts are pool buffers that become the caller's. A null one counts as empty.
struct ProvisioningData {
  uint16_t version;
  ProvisioningBlock block;
  char16_t* user_name;
  uint64_t reserved_0;
  char16_t* third_text;
  uint64_t reserved_1;
  char16_t* url;
  uint64_t reserved_2[2];
};
static_assert(sizeof(ProvisioningData) == 320 && offsetof(ProvisioningData, user_name) == 0x108 &&
              offsetof(ProvisioningData, third_text) == 0x118 &&
              offsetof(ProvisioningData, url) == 0x128);

struct ProvisioningPolicy {
  // Any of these in `locks` protects "OS Recovery" and "Recover OS from Network".
  static constexpr uint8_t kSwitchLocks = 0x1F;

  uint8_t reserved_0[18];
  uint8_t locks;
  uint8_t reserved_19[3];
};
static_assert(sizeof(ProvisioningPolicy) == 22);

struct RecoverySchedule {
  uint8_t weekdays;  // Bit 0 is Sunday, bit 6 Saturday.
  uint8_t hour;
  uint8_t minute;
  uint8_t reserved;
};
static_assert(sizeof(RecoverySchedule) == 4);

// Installed both for boot services and in SMM. Callers zero a record before they ask.
struct OsRecoveryProvisioningProtocol {
  static constexpr Guid kGuid = "C77043D6-1D67-49CB-9C27-0F881DCBD445"_guid;
  Status(EFIAPI* GetAgentProvisioning)(ProvisioningData* data);
  Status(EFIAPI* GetImageProvisioning)(ProvisioningData* data);
  Status(EFIAPI* GetPolicy)(ProvisioningPolicy* policy);
  UnusedSlot unused_3[2];
  Status(EFIAPI* GetSchedule)(RecoverySchedule* schedule, size_t size);
};
static_assert(offsetof(OsRecoveryProvisioningProtocol, GetSchedule) == 5 * sizeof(UnusedSlot));

// ProvisioningData as the agent takes it, with ASCII texts that stay the caller's.
struct ProvisioningRecord {
  ProvisioningBlock block;
  const char* user_name;
  const char* third_text;
  const char* url;
};
static_assert(sizeof(ProvisioningRecord) == 280);

struct RecoveryAgentLaunchProtocol {
  static constexpr Guid kGuid = "BEFF1E74-14A5-4A94-A31C-12B4CBB473C7"_guid;
  UnusedSlot unused_0;
  // Returns only when the network recovery has ended or failed.
  Status(EFIAPI* Launch)(const ProvisioningRecord* agent, const ProvisioningRecord* image,
                         RecoveryAgentLaunchProtocol* self);
};

}  // namespace qv
