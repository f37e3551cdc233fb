// The machine's boot devices as a PC BIOS would list them.
#pragma once

#include "lib/uefi/text.h"
#include "qv/bbs_layout.h"
#include "uefi/disk.h"
#include "uefi/legacy_bios.h"

namespace qv::board {

class BbsTable {
 public:
  // Sets aside the memory for the names, which real-mode addresses must reach.
  Status Start();

  // Lists the devices that are connected now, none of them with a priority.
  Status Scan();

  std::span<BbsEntry> entries() { return entries_; }
  AsciiText NameOf(size_t index) const { return SlotText((*names_)[index]); }

 private:
  static constexpr size_t kSize = kBbsOptionRomIndexes.last + 1;
  using Name = std::array<char, 64>;

  Status AddDrive(Handle handle, const BlockIoMedia& media);
  // Into the first free entry of `places`, which it returns.
  Result<BbsEntry*> Add(Handle handle, BbsIndexRange places, BbsDeviceType type, Text name);

  std::array<BbsEntry, kSize> entries_{};
  std::array<Name, kSize>* names_ = nullptr;
};

}  // namespace qv::board
