#include "drivers/platform-tables/tabrivet/legacy_port_region.h"

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/hardware.h"
#include "lib/uefi/variables.h"
#include "qv/settings.h"

namespace qv::tabrivet {
namespace {

constexpr uint32_t kRegionName = Signature("QVSA");
constexpr uint16_t kSerialIoBase = 0x2E8;

struct RegionContents {
  uint8_t enabled_ports;
  uint8_t reserved_0[3];
  uint16_t serial_io_base;
  uint16_t reserved_1;
};
static_assert(sizeof(RegionContents) == 8);

// One half of the byte for each group of a parallel port and two serial ports.
uint8_t EnabledPorts(const LegacyPortOptionsRecord& options) {
  const auto group = [](bool parallel, bool first_serial, bool second_serial) {
    return parallel << 0 | first_serial << 1 | second_serial << 2;
  };
  return group(options.parallel_a, options.serial_a, options.serial_b) |
         group(options.parallel_b, options.serial_c, options.serial_d) << 4;
}

}  // namespace

LegacyPortRegion::~LegacyPortRegion() {
  if (page_) Ignore(BootServices().FreePages(*page_, 1));
}

Result<RegionPatch> LegacyPortRegion::Create() {
  // The AML holds the address in 32 bits.
  PhysicalAddress address = UINT32_MAX;
  TRY(BootServices().AllocatePages(AllocateType::kMaxAddress, MemoryType::kAcpiNvs, 1, &address));
  page_ = address;

  RegionContents contents{};
  contents.enabled_ports = EnabledPorts(GetVariableAlloc(kLegacyPortOptionsVariable).ValueOr({}));
  contents.serial_io_base = kSerialIoBase;
  CopyMemBounded(PhysicalMemory(address, sizeof contents), BytesOf(contents));
  return RegionPatch{kRegionName, static_cast<uint32_t>(address), sizeof contents};
}

}  // namespace qv::tabrivet
