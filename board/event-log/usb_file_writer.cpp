/*
 * Writes a file to a USB volume, trying the file systems with a USB node in their device path
 * until one takes it.
 */
#include "board/event-log/usb_file_writer.h"

#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/file.h"

namespace qv::board {
namespace {

Status WriteToVolume(Handle volume, CText name, Bytes contents) {
  constexpr uint64_t kWritable = kFileModeRead | kFileModeWrite;
  const File root = TRY(File::OpenFileSystemRoot(volume));
  // Written over in place, a longer file would keep its tail.
  if (Result<File> old = root.Open(name, kWritable)) TRY(std::move(*old).Delete());
  const File file = TRY(root.Open(name, kWritable | kFileModeCreate));
  size_t size = contents.size();
  TRY(file->Write(file.get(), &size, contents.data()));
  // Success is reported only once the flush has succeeded too.
  return file->Flush(file.get());
}

Status EFIAPI WriteFile(size_t, size_t, size_t, const char16_t* name, const void* data,
                        uint32_t size) {
  // Stays so if no volume is on USB; otherwise the status of the last one tried is returned.
  Status status = Status::kNoMedia;
  for (const Handle volume : TRY(HandlesWith<SimpleFileSystemProtocol>())) {
    // A volume without a device path is skipped as well.
    if (!DevicePathOf(volume).value_or(DevicePath()).Has<UsbNode>()) continue;
    status = WriteToVolume(volume, name, {static_cast<const uint8_t*>(data), size});
    if (!status.IsError()) break;
  }
  return status;
}

}  // namespace

const UsbFileWriterProtocol kUsbFileWriter{nullptr, WriteFile};

}  // namespace qv::board
