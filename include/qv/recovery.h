// Recovering the operating system.
#pragma once

#include <array>

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

enum class RecoveryType : uint32_t { kUser, kBootFailure, kApplication, kRuntimeProtection };

// Made by SMM on each boot. Whoever shows it has been started by the firmware.
using RecoveryToken = std::array<uint8_t, 32>;

struct OsRecoveryProtocol {
  static constexpr Guid kGuid = "427C9B9E-1470-4251-8556-B23F5520B574"_guid;
  // Applies the recovery settings, asks the user where they say so, and starts the recovery. A null
  // token counts as zeros. kAborted: declined.
  Status(EFIAPI* StartRecovery)(RecoveryType type, const RecoveryToken* token);
};

struct LocalRecoveryProtocol {
  static constexpr Guid kGuid = "1C415059-B666-4A24-A3B2-A90E09EA3A66"_guid;
  // Boots a recovery image from a local disk. Finding none is a success too.
  Status(EFIAPI* BootLocalRecovery)();
};

// Marker: recovery from the network was enabled when this boot began.
struct NetworkRecoveryEnabledProtocol {
  static constexpr Guid kGuid = "4FFB264E-1277-4ECB-7F27-D78F4BF773B1"_guid;
};

// A recovery that an application has asked for, and the error code of its last attempt (or 0).
inline constexpr Guid kOsRecoveryRequestGuid = "B4D7EC15-4C55-44CF-8F08-7DE5C20E4ED0"_guid;
inline constexpr Variable<Boolean> kOsRecoveryNeededVariable{u"OsRecoveryNeeded",
                                                             kOsRecoveryRequestGuid};
inline constexpr Variable<uint32_t> kOsRecoveryStatusVariable{u"OsRecoveryStatus",
                                                              kOsRecoveryRequestGuid};

// Sent as an SmmFunctionRequest whose data is an OsRecoverySmmMessage.
inline constexpr Guid kOsRecoverySmmMessageGuid = "67511BA8-5A25-4BBA-AC59-F00FEB85DFFA"_guid;

enum class OsRecoveryFunction : uint8_t {
  kOsRecoveryGetToken = 4,  // The only one with an answer.
  kOsRecoveryBegin = 5,     // An error refuses the recovery.
  kOsRecoveryLaunch = 6,
  kOsRecoveryCancel = 7,
};

struct OsRecoverySmmMessage {
  RecoveryToken token;
  // Only with kOsRecoveryLaunch: the low byte of the RecoveryType, and where the image comes from.
  uint8_t type;
  Boolean from_network;
};
static_assert(sizeof(OsRecoverySmmMessage) == 34);

// An image whose load options are just one of these codes gets a RecoveryLoadOptions instead.
enum class RecoveryOptionCode : uint16_t { kPostpone = 0x00F0, kSystemRecovery = 0x0F11 };

struct RecoveryLoadOptions {
  RecoveryOptionCode code;
  RecoveryToken token;
};
static_assert(sizeof(RecoveryLoadOptions) == 34);

inline constexpr Guid kRecoveryAgentDriverFileGuid = "5E4A9C26-76EA-4301-8EA7-B9DDBF341D1C"_guid;
inline constexpr Guid kRecoveryHelperAppFileGuid = "9D8243E8-8381-453D-ACEB-C350EE7757CA"_guid;

// Tells the legacy BIOS which partition to boot. It lies in the F segment, inside a range that is
// unlocked for each access.
struct [[gnu::packed]] LegacyRecoveryMailbox {
  static constexpr uint32_t kRangeStart = 0xF8000;
  static constexpr uint32_t kRangeSize = 133;
  static constexpr PhysicalAddress kAddress = 0xF807A;
  static constexpr uint32_t kNoPartition = 0xFFFFFFFF;

  Boolean armed;
  uint32_t start_lba;
};
static_assert(sizeof(LegacyRecoveryMailbox) == 5);

}  // namespace qv
