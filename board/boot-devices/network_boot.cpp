#include "board/boot-devices/network_boot.h"

#include "board/install_service.h"
#include "board/pci.h"
#include "qv/boot_devices.h"

namespace qv::board {
namespace {

Status EFIAPI Prepare() {
  const HandleList cards = TRY(FindNetworkCards());
  for (const Handle card : cards) {
    Ignore(BootServices().ConnectController(card, nullptr, nullptr, /*recursive=*/true));
  }
  return cards.empty() ? Status::kNotFound : Status::kSuccess;
}

constexpr NetworkBootPrepareProtocol kNetworkBootPrepare{Prepare};

}  // namespace

Status StartNetworkBootPreparation() { return InstallService(kNetworkBootPrepare); }

}  // namespace qv::board
