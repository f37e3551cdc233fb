// "System Diagnostics": checks a piece of memory and the first block of each drive.
#include "board/report.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/format.h"
#include "uefi/disk.h"

namespace qv::board {
namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr size_t kTestedMegabytes = 4;

Text Verdict(Status status) { return status.IsError() ? u"FAILED" : u"passed"; }

// Each word gets a value of its own, so that two addresses that reach one cell show up.
Status CheckMemory() {
  auto words = TRY(PoolVector<uint64_t>::Allocate(kTestedMegabytes * kMegabyte / sizeof(uint64_t)));
  uint64_t next = 0;
  for (volatile uint64_t& word : words) word = ~next++;
  next = 0;
  for (const volatile uint64_t& word : words) {
    if (word != ~next++) return Status::kDeviceError;
  }
  return Status::kSuccess;
}

Status CheckDrive(BlockIoProtocol& drive) {
  PoolBytes block = TRY(PoolBytes::Allocate(drive.media->block_size));
  return drive.ReadBlocks(&drive, drive.media->media_id, 0, block.size(), block.data());
}

Result<DialogLines> RunChecks() {
  DialogLines report;
  TRY(report.Add(
      TRY(FormatPool(u"Memory, %d MB of it: %s", kTestedMegabytes, Verdict(CheckMemory())))));
  const HandleList handles = TRY(HandlesWith<BlockIoProtocol>());
  for (const Handle handle : handles) {
    BlockIoProtocol& drive = *ProtocolOn<BlockIoProtocol>(handle);
    const BlockIoMedia& media = *drive.media;
    if (media.logical_partition || !media.media_present) continue;
    const uint64_t megabytes = (media.last_block + 1) * media.block_size / kMegabyte;
    TRY(report.Add(TRY(FormatPool(u"Drive of %d MB: %s", megabytes, Verdict(CheckDrive(drive))))));
  }
  return report;
}

}  // namespace
}  // namespace qv::board

qv::Status qv::ImageMain(SystemTable&) {
  const DialogLines report = TRY(board::RunChecks());
  return board::ShowReport(u"System Diagnostics", report, {u"OK"}).status();
}
