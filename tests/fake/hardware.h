// The machine behind lib/uefi/hardware.h: ports, both CMOS banks, MSRs and fixed addresses.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "lib/uefi/hardware.h"
#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

class Hardware : public Component<Hardware> {
 public:
  struct PortWrite {
    friend bool operator==(PortWrite, PortWrite) = default;

    uint16_t port;
    uint8_t value;
  };

  Hardware() { Unplug(); }

  // The first megabyte is always there. This adds zeroed memory at another fixed address.
  MutableBytes Map(PhysicalAddress address, size_t size);
  // Any address that was not mapped is taken for a host pointer, such as that of allocated pages.
  MutableBytes At(PhysicalAddress address, size_t size);

  void PowerOn();
  // As on a new machine: the CMOS is blank too.
  void Unplug();

  uint8_t Read(uint16_t port);
  void Write(uint16_t port, uint8_t value);

  // Ports 0x70/0x71 reach bytes 0x00-0x7F and ports 0x72/0x73 bytes 0x80-0xFF. The time and date
  // registers are not kept here: they show the virtual clock, in BCD.
  std::array<uint8_t, 256> cmos{};
  // For this many reads of status register A the RTC is updating, and its time reads as garbage.
  size_t rtc_busy_reads = 0;

  // What other ports read as: the last value written or set here, else 0xFF.
  std::map<uint16_t, uint8_t> ports;
  std::vector<PortWrite> port_writes;
  // An MSR or a leaf that is not listed reads as zero.
  std::map<uint32_t, uint64_t> msrs;
  std::map<uint32_t, CpuidRegisters> cpuid;

 private:
  std::optional<uint8_t> TimeRegister(uint8_t index) const;
  uint8_t ReadStandardBank();

  uint8_t standard_index_ = 0;
  uint8_t extended_index_ = 0;
  std::map<PhysicalAddress, Blob> mapped_;
};

}  // namespace qv::fake
