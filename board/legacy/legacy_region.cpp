#include "board/legacy/legacy_region.h"

#include "board/install_service.h"
#include "board/pci.h"
#include "uefi/legacy_bios.h"

namespace qv::board {
namespace {

constexpr uint32_t kSegmentStart = 0xF0000;
constexpr uint32_t kSegmentSize = 0x10000;

// The host bridge's PAM0 register, which says where accesses to the segment go.
constexpr uint32_t kAttributeRegister = 0x90;
constexpr uint8_t kReadOnlyRam = 0x10;
constexpr uint8_t kWritableRam = 0x30;

template <uint8_t kAttribute>
Status EFIAPI SetAttribute(LegacyRegion2Protocol*, uint32_t start, uint32_t length,
                           uint32_t* granularity) {
  if (start < kSegmentStart || uint64_t{start} + length > kSegmentStart + kSegmentSize) {
    return Status::kInvalidParameter;
  }
  if (granularity) *granularity = kSegmentSize;
  PciIoProtocol* bridge = TRY(FindBuiltInDevice(kHostBridge));
  const uint8_t attribute = kAttribute;
  return bridge->WriteConfig(bridge, PciWidth::kUint8, kAttributeRegister, 1, &attribute);
}

constexpr LegacyRegion2Protocol kLegacyRegion{.decode = nullptr,
                                              .Lock = SetAttribute<kReadOnlyRam>,
                                              .boot_lock = nullptr,
                                              .UnLock = SetAttribute<kWritableRam>,
                                              .get_info = nullptr};

}  // namespace

Status StartLegacyRegion() { return InstallService(kLegacyRegion); }

}  // namespace qv::board
