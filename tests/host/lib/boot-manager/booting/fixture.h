// A machine whose settings let everything boot, and which records the status codes it is given.
#pragma once

#include "lib/boot-manager/boot.h"
#include "lib/boot-manager/legacy_boot.h"
#include "lib/boot-manager/option_variables.h"
#include "tests/fake/boot_files.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/devices.h"
#include "tests/fake/status_codes.h"
#include "tests/fake/test.h"

namespace qv::fake {

inline constexpr Guid kModule = "11111111-2222-3333-4444-555555555555"_guid;
inline const std::u16string kLoader = u"\\EFI\\os\\loader.efi";

class BootingTest : public FirmwareTest {
 protected:
  BootingTest() {
    partition.volume.files[kLoader] = Hex("C0DE");
    // A power cycle drops installed protocols, so the recorder is put back at each power-on, or
    // later boots would go unrecorded.
    firmware.AtEveryPowerOn([this] { status_codes.Install(); });
    AllowEverything();
  }

  void AllowEverything() {
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf({}));
    firmware.variables.Set(kLegacyBootOrderVariable, OrderOf({}));
    // The last two bytes are switches; the legacy boot tests clear them one at a time to have
    // devices refused.
    firmware.variables.SetData(kBootOptionsVariable, Hex("01 00 00 00 01 01"));
  }

  Blob LoaderPath() const { return Path(disk.path, partition.node, FilePath(kLoader)); }

  static Status Boot(LoadOptionRecord& option, LegacyBootFunction hook = LegacyBootHook) {
    // A new booter for each call, so nothing it has read carries over to the next boot. The result
    // comes back in the record, which the caller can inspect afterwards.
    OptionBooter(kModule, hook).BootOptionWithHooks(option);
    return option.boot_status;
  }
  static Status Boot(uint16_t number, LegacyBootFunction hook = LegacyBootHook) {
    LoadOptionRecord option = TRY(ReadBootOptionByNumber(number));
    return Boot(option, hook);
  }
  // As Boot0007.
  static Status Boot(const StoredOption& option) {
    // Replaces the previous Boot0007, so consecutive calls in a test do not add up.
    SetBootOption(7, option);
    return Boot(7);
  }
  static Status BootPath(Blob path) {
    return Boot({.description = u"OS", .path = std::move(path)});
  }

  // Declaration order matters: disk is initialised from devices and partition from disk, and both
  // are references to what those calls return.
  StatusCodes status_codes{kModule};
  Devices devices;
  Drive& disk = devices.AddSataDisk(0, "Disk");
  Partition& partition = disk.AddGptPartition(0xA1);
};

}  // namespace qv::fake
