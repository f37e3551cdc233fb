#include "lib/boot-manager/usb_short_form.h"

#include "lib/boot-manager/devices.h"
#include "lib/uefi/dxe/device_path.h"

namespace qv {
namespace {

bool SerialNumberEndsWith(UsbIoProtocol& usb, uint8_t string_index, Text ending) {
  const uint16_t* languages = nullptr;
  uint16_t size = 0;
  if (usb.GetSupportedLanguages(&usb, &languages, &size).IsError()) return false;
  for (const uint16_t language : std::span(languages, size / sizeof *languages)) {
    char16_t* text = nullptr;
    if (usb.GetStringDescriptor(&usb, language, string_index, &text).IsError()) continue;
    if (PoolText::Adopt(text).view().ends_with(ending)) return true;
  }
  return false;
}

bool MatchUsbWwidNode(UsbIoProtocol& usb, DeviceNode node) {
  const std::optional<UsbWwidNode> wanted = node.As<UsbWwidNode>();
  UsbDeviceDescriptor device{};
  UsbInterfaceDescriptor interface {};
  if (!wanted || usb.GetDeviceDescriptor(&usb, &device).IsError() ||
      usb.GetInterfaceDescriptor(&usb, &interface).IsError()) {
    return false;
  }
  if (device.vendor_id != wanted->vendor_id || device.product_id != wanted->product_id ||
      interface.interface_number != wanted->interface || device.serial_number_string == 0) {
    return false;
  }
  const Result<PoolText> ending = PoolText::FromBytes(node.Tail<UsbWwidNode>());
  return ending && SerialNumberEndsWith(usb, device.serial_number_string, *ending);
}

bool IsBelow(DevicePath path, Bytes prefix) {
  const std::optional<Bytes> start = Slice(path.bytes(), 0, prefix.size());
  return start && IsBufferEqual(*start, prefix);
}

}  // namespace

std::optional<UsbShortForm> SplitAtUsbShortForm(DevicePath path) {
  for (DevicePath rest = path; !rest.empty(); rest = rest.Rest()) {
    const DeviceNode node = rest.first();
    if (node.Is<UsbClassNode>() || node.Is<UsbWwidNode>()) {
      return UsbShortForm{Bytes(path.bytes().data(), node.bytes().data()), node, rest.Rest()};
    }
  }
  return std::nullopt;
}

Result<HandleList> FindUsbDevices(const UsbShortForm& form) {
  HandleList devices;
  for (const Handle handle : TRY(HandlesWith<UsbIoProtocol>())) {
    const std::optional<DevicePath> path = DevicePathOf(handle);
    auto* usb = ProtocolOn<UsbIoProtocol>(handle);
    if (!path || !usb || !IsBelow(*path, form.prefix)) continue;
    if (MatchUsbClassNode(*usb, form.node) || MatchUsbWwidNode(*usb, form.node)) {
      TRY(devices.Append(handle));
    }
  }
  return devices;
}

}  // namespace qv
