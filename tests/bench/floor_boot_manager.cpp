// The least that a boot manager can do: finish the platform's start, connect one disk and start its
// default boot file. It has no console and knows no boot options.
#include "board/boot-manager/platform_start.h"
#include "board/chipset.h"
#include "board/install_service.h"
#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/default_boot_file.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/events.h"
#include "lib/uefi/dxe/services.h"
#include "uefi/dxe_services.h"

namespace qv::board {
namespace {

Status BootFirstDisk() {
  const auto disk = TRY(OwnedDevicePath::Join(kPciRoot, kSataController, kDiskPort));
  TRY(ConnectDevicePath(disk));
  const OwnedDevicePath loader = TRY(DefaultBootFilePath(TRY(FindDefaultBootHandle(disk))));
  Ignore(SignalEventGroup(kReadyToBootEventGroupGuid));
  Handle image = nullptr;
  TRY(BootServices().LoadImage(/*boot_policy=*/true, ImageHandle(), loader.get(), nullptr, 0,
                               &image));
  return BootServices().StartImage(image, nullptr, nullptr);
}

void EFIAPI Entry(BdsArchProtocol*) {
  FinishPlatformStart();
  Ignore(BootFirstDisk());
  ResetSystem(ResetType::kShutdown);
}

constexpr BdsArchProtocol kBootManager{Entry};

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) { return board::InstallService(board::kBootManager); }
