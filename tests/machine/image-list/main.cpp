// Prints the CRC-32 of the flash file behind each image that the core has loaded and kept.
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/firmware_volume.h"
#include "lib/uefi/dxe/handles.h"
#include "lib/uefi/format.h"
#include "lib/uefi/hardware.h"
#include "uefi/loaded_image.h"

namespace qv {
namespace {

void Print(CText text) {
  Ignore(System().console_out->OutputString(System().console_out, text.c_str()));
}

Result<uint32_t> CrcOfFile(const LoadedImageProtocol& image) {
  const auto node = DevicePath::FromFirmware(image.file_path).Find<FirmwareFileNode>();
  if (!node) return Status::kNotFound;
  const PoolBytes file = TRY(ReadFileSection(image.device_handle, node->file, SectionType::kPe32));
  uint32_t crc = 0;
  TRY(BootServices().CalculateCrc32(file.data(), file.size(), &crc));
  return crc;
}

}  // namespace

Status ImageMain(SystemTable&) {
  for (const Handle handle : TRY(HandlesWith<LoadedImageProtocol>())) {
    if (const auto crc = CrcOfFile(*ProtocolOn<LoadedImageProtocol>(handle)))
      Print(Format<20>(u"Loaded: %08X\r\n", *crc));
  }
  Print(u"End of the list.\r\n");
  HaltForever();
}

}  // namespace qv
