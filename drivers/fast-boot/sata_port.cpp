#include "drivers/fast-boot/sata_port.h"

#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/path_match.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/variables.h"
#include "qv/boot_devices.h"
#include "qv/platform.h"

namespace qv::fast_boot {
namespace {

constexpr unsigned kPortsInMask = 32;

std::optional<SataNode> HardDriveSataNode(const LoadOptionRecord& option) {
  if (option.flags.category != kFixedCategory) return std::nullopt;
  return FindSataNode(option.file_path);
}

// A short-form option names no port, but the disk's option that it displaced does.
std::optional<SataNode> SataNodeOf(OptionNumber number) {
  const Result<LoadOptionRecord> option = ReadBootOptionByNumber(number);
  if (!option) return std::nullopt;
  if (FindSataNode(option->file_path) || !HasHardDriveNode(option->file_path)) {
    return HardDriveSataNode(*option);
  }
  const Result<LoadOptionRecord> displaced = ReadBootOptionBackup(number);
  return displaced ? HardDriveSataNode(*displaced) : std::nullopt;
}

}  // namespace

void PublishBootSataPort() {
  const Result<BootOrderRecord> order = GetVariableAlloc(kUefiBootOrderVariable);
  if (!order || !order->list_enabled) return;
  for (size_t slot = 0; slot < EntryCount(*order); ++slot) {
    if (const std::optional<SataNode> sata = SataNodeOf(order->option[slot])) {
      const uint32_t mask = uint32_t{1} << sata->hba_port % kPortsInMask;
      Ignore(SetPcd<uint32_t>(ThisPlatform().tokens.sata_port_mask, mask));
      return;
    }
  }
}

}  // namespace qv::fast_boot
