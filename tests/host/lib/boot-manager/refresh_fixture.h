#pragma once

#include "lib/boot-manager/legacy_refresh.h"
#include "lib/boot-manager/refresh.h"
#include "qv/fast_boot.h"
#include "tests/fake/boot_list.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/legacy_bios.h"
#include "tests/fake/test.h"

namespace qv::fake {

// A machine that takes the full path on every boot.
class RefreshFixture : public FirmwareTest {
 protected:
  static constexpr uint16_t kKey = 0x123;
  static constexpr uint32_t kAdopted = kPlatformOption | kFixed | PlatformKey(kKey);

  void PowerOn() {
    firmware.PowerCycle();
    devices.Install();
    platform.Install();
    bios.Install();
    firmware.protocols.InstallMarker<FastBootInhibitProtocol>();
  }

  static void Refresh() { Ignore(RefreshAllBootOptions(LegacyRefreshHook)); }

  void Boot() {
    PowerOn();
    EXPECT_OK(RefreshAllBootOptions(LegacyRefreshHook));
  }

  void ExpectSettled() {
    Boot();
    EXPECT_THAT(firmware.variables.writes, testing::IsEmpty());
  }

  Devices devices;
  BootList platform;
  LegacyBios bios;
};

}  // namespace qv::fake
