// The fast path: booting straight from the stored orders, without enumeration.
#pragma once

#include "qv/factory.h"
#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/variable.h"

namespace qv {

// Marker: this boot must take the full path. Anyone may install it, and nobody removes it.
struct FastBootInhibitProtocol {
  static constexpr Guid kGuid = "43B3C11F-2B67-4261-AE45-7B81D2310067"_guid;
};

// Any answer but kFast refuses the fast path.
enum class BootPathAnswer : uint32_t { kFull = 0, kFast = 1, kUnset = 5 };

// The platform's say. When it is absent or fails, the fast path stays open.
struct FastBootQueryProtocol {
  static constexpr Guid kGuid = "EAF1359E-6C1E-4D1D-AA77-796DDC8827D9"_guid;
  Status(EFIAPI* Query)(BootPathAnswer* answer);
};

// For the platform's boot manager. Present only when the boot began on the fast path.
struct FastBootProtocol {
  static constexpr Guid kGuid = "74A06BC3-0869-4A5E-AB54-D2C213483B16"_guid;
  // Returns only when nothing booted; the next start then takes the full path.
  void(EFIAPI* FastBootBootNow)();
  // Turns false when the fast path is inhibited later in the boot.
  Boolean(EFIAPI* FastBootIsActive)();
};

// Tells the OS whether this boot took the fast path.
inline constexpr Guid kFastBootStatusGuid = "15C1B9F9-C24F-4586-9BE8-F8FB57B14708"_guid;
inline constexpr Variable<Boolean> kFastBootStatusVariable{u"FastBootStatus", kFastBootStatusGuid,
                                                           kThisBootOnly};

// Event group: the fast path met a fixed disk among the UEFI options, and none of them booted.
inline constexpr Guid kFastBootUefiPassEvent = "6BDDAA89-7C19-4332-9794-ADE157C56ECC"_guid;

// Set by the platform while it needs a person at the keyboard, which rules out the fast path.
inline constexpr Variable<Boolean> kMpmResetPhysicalPresenceVariable{u"MpmResetPhysicalPresence",
                                                                     kBornOnDateVariableGuid};
inline constexpr Variable<Boolean> kSmcPhysicalPresenceVariable{u"SmcPhysicalPresence",
                                                                kSettingsVariableGuid};

}  // namespace qv
