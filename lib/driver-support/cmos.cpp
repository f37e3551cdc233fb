#include "lib/driver-support/cmos.h"

#include "lib/uefi/hardware.h"

namespace qv {
namespace {

struct Bank {
  uint8_t Read(uint8_t index) const {
    WritePort8(index_port, index);
    return ReadPort8(data_port);
  }
  void Write(uint8_t index, uint8_t value) const {
    WritePort8(index_port, index);
    WritePort8(data_port, value);
  }

  uint16_t index_port;
  uint16_t data_port;
};
constexpr Bank kStandardBank{0x70, 0x71};
constexpr Bank kExtendedBank{0x72, 0x73};

// The 16-bit sum of the bytes stands right behind them, high byte first.
struct ChecksummedRange {
  bool Covers(uint8_t index) const { return index >= first && index <= last; }
  void Refresh() const {
    uint16_t sum = 0;
    for (uint8_t index = first; index <= last; ++index) sum += bank.Read(index);
    bank.Write(last + 1, sum >> 8);
    bank.Write(last + 2, sum & 0xFF);
  }

  Bank bank;
  uint8_t first;
  uint8_t last;
};
constexpr ChecksummedRange kStandardRanges[] = {{kStandardBank, 0x10, 0x2D},
                                                {kStandardBank, 0x40, 0x6D}};
constexpr ChecksummedRange kExtendedRange{kExtendedBank, 0x90, 0xDD};

constexpr uint8_t kFirstItemIndex = 0x80;
constexpr uint8_t kFastPathBit = 0x01;

// The clock registers lie below this one.
constexpr uint8_t kClockStatusRegister = 0x0A;
constexpr uint8_t kUpdateInProgress = 0x80;
// An update takes two milliseconds at most. The bound is for a dead clock, which reads as all ones.
constexpr int kMaxUpdatePolls = 100'000;

void WaitUntilAccessible(uint8_t index) {
  if (index >= kClockStatusRegister) return;
  for (int poll = 0; poll < kMaxUpdatePolls; ++poll) {
    if (!(kStandardBank.Read(kClockStatusRegister) & kUpdateInProgress)) return;
  }
}

uint8_t IndexOf(CmosItem item) { return kFirstItemIndex + static_cast<uint8_t>(item); }

}  // namespace

uint8_t CmosRead(uint8_t index) {
  WaitUntilAccessible(index);
  return kStandardBank.Read(index);
}

void CmosWrite(uint8_t index, uint8_t value) {
  WaitUntilAccessible(index);
  kStandardBank.Write(index, value);
  for (const ChecksummedRange& range : kStandardRanges) {
    if (range.Covers(index)) range.Refresh();
  }
}

uint8_t CmosReadItem(CmosItem item) { return kExtendedBank.Read(IndexOf(item)); }

void CmosWriteItem(CmosItem item, uint8_t value) {
  kExtendedBank.Write(IndexOf(item), value);
  if (kExtendedRange.Covers(IndexOf(item))) CmosUpdateChecksum();
}

void CmosUpdateChecksum() { kExtendedRange.Refresh(); }

bool FastPathBitSet() { return CmosReadItem(CmosItem::kBootFlags) & kFastPathBit; }

void SetFastPathBit(bool allowed) {
  const uint8_t other_flags = CmosReadItem(CmosItem::kBootFlags) & ~kFastPathBit;
  CmosWriteItem(CmosItem::kBootFlags, allowed ? other_flags | kFastPathBit : other_flags);
}

}  // namespace qv
