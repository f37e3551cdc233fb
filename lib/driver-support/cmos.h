// The two CMOS banks. An access is an index write and a data access, with no lock between them.
#pragma once

#include <cstdint>

namespace qv {

// The standard bank, with the clock. Reading or writing a clock register first waits for a running
// update, and writing into one of the bank's two checksummed ranges refreshes that checksum.
uint8_t CmosRead(uint8_t index);
void CmosWrite(uint8_t index, uint8_t value);

// A byte of the extended bank. Its CMOS index is 0x80 higher.
enum class CmosItem : uint8_t {
  kBootFlags = 0x6B,
  // What the next start is to do instead of booting. Either of the last two blocks the fast path.
  kStartRequestDetail = 0x6C,
  kStartRequest = 0x6D,
  kSecondStartRequest = 0x6E,
};
// A value of kStartRequest.
inline constexpr uint8_t kOptionRomManagementRequest = 13;

uint8_t CmosReadItem(CmosItem item);
// Refreshes the checksum when the item is one that it covers.
void CmosWriteItem(CmosItem item, uint8_t value);
void CmosUpdateChecksum();

// Whether the next start may take the fast path.
bool FastPathBitSet();
void SetFastPathBit(bool allowed);

}  // namespace qv
