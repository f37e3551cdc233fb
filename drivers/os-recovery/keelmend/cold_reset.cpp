#include "drivers/os-recovery/keelmend/cold_reset.h"

#include "drivers/os-recovery/keelmend/tcg_discovery.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/variables.h"
#include "qv/platform.h"
#include "qv/settings.h"
#include "uefi/disk.h"

namespace qv::keelmend {
namespace {

// It is there when the reset has been made. Its value means nothing.
constexpr Variable<uint8_t> kF11ColdResetVariable{u"F11ColdReset", kSettingsVariableGuid,
                                                  kPersistentPreBoot};

constexpr uint16_t kProtocolListPage = 0;
constexpr uint16_t kLevel0DiscoveryComId = 1;
constexpr uint64_t kTenSecondsIn100ns = 100'000'000;
// ATA transfers security data in whole sectors.
constexpr size_t kTransferSize = 512;

class SecuritySession {
 public:
  SecuritySession(StorageSecurityCommandProtocol& commands, uint32_t media_id)
      : commands_(commands), media_id_(media_id) {}

  // Empty when the disk refuses. The answer lasts until the next call.
  Bytes Receive(SecurityProtocol protocol, uint16_t selector) {
    size_t transferred = 0;
    // UEFI takes the protocol-specific field in big-endian order.
    const Status status = commands_.ReceiveData(
        &commands_, media_id_, kTenSecondsIn100ns, static_cast<uint8_t>(protocol),
        __builtin_bswap16(selector), answer_.size(), answer_.data(), &transferred);
    if (status.IsError()) return {};
    return Bytes(answer_).first(std::min(transferred, answer_.size()));
  }

 private:
  alignas(kTransferSize) std::array<uint8_t, kTransferSize> answer_{};
  StorageSecurityCommandProtocol& commands_;
  uint32_t media_id_;
};

bool IsLockingEnabled(Handle disk) {
  auto* commands = ProtocolOn<StorageSecurityCommandProtocol>(disk);
  const auto* blocks = ProtocolOn<BlockIoProtocol>(disk);
  if (!commands || !blocks) return false;

  SecuritySession session(*commands, blocks->media->media_id);
  if (!ListsTcgProtocol(session.Receive(SecurityProtocol::kInformation, kProtocolListPage))) {
    return false;
  }
  const DiscoveredFeatures features =
      ParseLevel0Discovery(session.Receive(SecurityProtocol::kTcg, kLevel0DiscoveryComId));
  return features.opal_family && features.locking_supported && features.locking_enabled;
}

bool HasDiskWithLockingEnabled() {
  const HandleList disks = HandlesWith<StorageSecurityCommandProtocol>().ValueOr({});
  return std::any_of(disks.begin(), disks.end(), IsLockingEnabled);
}

}  // namespace

void CheckF11ColdReset() {
  if (!HasDiskWithLockingEnabled()) return;
  // A mark of any size is there, and one that cannot be read may be: only a missing one costs a
  // reset, or a store that fails to read would reset the machine at every attempt.
  if (ReadVariable(kF11ColdResetVariable).status() != Status::kNotFound) {
    Ignore(DeleteVariable(kF11ColdResetVariable));
    return;
  }
  if (GetPcd<bool>(ThisPlatform().tokens.skip_recovery_reset)) return;
  // Without the mark, a pending request would reset the machine again at every start.
  if (WriteVariable(kF11ColdResetVariable, 0).IsError()) return;
  ResetSystem(ResetType::kCold);
}

}  // namespace qv::keelmend
