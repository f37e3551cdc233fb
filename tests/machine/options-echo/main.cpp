// A loader that prints the file it came from and its load options, and returns at a key.
#include "lib/uefi/driver.h"
#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/format.h"
#include "uefi/loaded_image.h"

qv::Status qv::ImageMain(SystemTable& system) {
  const auto& image = *ProtocolOn<LoadedImageProtocol>(ImageHandle());
  const DeviceNode file_node = DevicePath::FromFirmware(image.file_path).last();
  const PoolText file = TRY(PoolText::FromBytes(file_node.Tail<FilePathNode>()));
  const PoolText options = TRY(PoolText::FromBytes(
      {static_cast<const uint8_t*>(image.load_options), image.load_options_size}));
  const PoolText line = TRY(FormatPool(u"Started %s with [%s]\r\n", file, options));
  TRY(system.console_out->OutputString(system.console_out, line.c_str()));

  // Firmware refuses this wait above the priority of an application.
  size_t index = 0;
  TRY(BootServices().WaitForEvent(1, &system.console_in->wait_for_key, &index));
  InputKey key{};
  return system.console_in->ReadKeyStroke(system.console_in, &key);
}
