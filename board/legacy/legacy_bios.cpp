#include "board/legacy/legacy_bios.h"

#include "lib/uefi/driver.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "qv/boot_devices.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

constexpr size_t kSecondsToRead = 2;

Status EFIAPI CheckPciRom(LegacyBiosProtocol*, Handle, void**, size_t*, size_t*) {
  return Status::kUnsupported;
}

void ShowBootDevice(AsciiText name, size_t index) {
  const auto text = Format<160>(
      u"Legacy boot from %a (BBS entry %u).\r\nThis board has no real-mode BIOS.\r\n", name, index);
  Ignore(System().console_out->OutputString(System().console_out, text.c_str()));
  Stall(kSecondsToRead * kMicrosecondsPerSecond);
}

}  // namespace

Status LegacyBios::Start() {
  if (!TRY(GetVariableAlloc(kSecurityOptionsVariable)).legacy_boot_available) {
    return Status::kUnsupported;
  }
  TRY(devices_.Start());
  TRY(boot_event_.Start());
  table_.CheckPciRom = CheckPciRom;
  table_.LegacyBoot = LegacyBoot;
  table_.GetBbsInfo = GetBbsInfo;
  TRY(installation_.Install(&table_));
  return InstallMarker<LegacySupportProtocol>();
}

Status LegacyBios::GetBbsInfo(LegacyBiosProtocol*, uint16_t* hdd_count, HddInfo** hdd_info,
                              uint16_t* bbs_count, BbsEntry** bbs_table) {
  BbsTable& devices = Instance<LegacyBios>().devices_;
  TRY(devices.Scan());
  *bbs_count = static_cast<uint16_t>(devices.entries().size());
  *bbs_table = devices.entries().data();
  // There is no IDE controller. The list is empty but not null, which would mean no disks at all.
  *hdd_count = 0;
  *hdd_info = reinterpret_cast<HddInfo*>(*bbs_table);
  return Status::kSuccess;
}

Status LegacyBios::LegacyBoot(LegacyBiosProtocol*, const DevicePathProtocol*, uint32_t,
                              const void*) {
  BbsTable& devices = Instance<LegacyBios>().devices_;
  for (size_t index = 0; index < devices.entries().size(); ++index) {
    if (devices.entries()[index].boot_priority == 0) ShowBootDevice(devices.NameOf(index), index);
  }
  LegacyBootEvent::Signal();
  return Status::kUnsupported;
}

}  // namespace qv::board
