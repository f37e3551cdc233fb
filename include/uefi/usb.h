#pragma once

#include "uefi/base.h"

namespace qv {

inline constexpr uint16_t kUsbLanguageEnglish = 0x0409;

struct [[gnu::packed]] UsbDeviceDescriptor {
  uint8_t length;
  uint8_t descriptor_type;
  uint16_t usb_release;
  uint8_t device_class;
  uint8_t device_subclass;
  uint8_t device_protocol;
  uint8_t max_packet_size;
  uint16_t vendor_id;
  uint16_t product_id;
  uint16_t device_release;
  uint8_t manufacturer_string;
  uint8_t product_string;
  uint8_t serial_number_string;
  uint8_t configuration_count;
};
static_assert(sizeof(UsbDeviceDescriptor) == 18);

struct UsbInterfaceDescriptor {
  uint8_t length;
  uint8_t descriptor_type;
  uint8_t interface_number;
  uint8_t alternate_setting;
  uint8_t endpoint_count;
  uint8_t interface_class;
  uint8_t interface_subclass;
  uint8_t interface_protocol;
  uint8_t interface_string;
};
static_assert(sizeof(UsbInterfaceDescriptor) == 9);

struct UsbIoProtocol {
  static constexpr Guid kGuid = "2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75"_guid;
  UnusedSlot transfers[6];
  Status(EFIAPI* GetDeviceDescriptor)(UsbIoProtocol* self, UsbDeviceDescriptor* descriptor);
  UnusedSlot get_config_descriptor;
  Status(EFIAPI* GetInterfaceDescriptor)(UsbIoProtocol* self, UsbInterfaceDescriptor* descriptor);
  UnusedSlot get_endpoint_descriptor;
  // `text` is the caller's to free.
  Status(EFIAPI* GetStringDescriptor)(UsbIoProtocol* self, uint16_t language, uint8_t index,
                                      char16_t** text);
  // `languages` stays the protocol's; `size` is in bytes.
  Status(EFIAPI* GetSupportedLanguages)(UsbIoProtocol* self, const uint16_t** languages,
                                        uint16_t* size);
  UnusedSlot port_reset;
};
static_assert(offsetof(UsbIoProtocol, GetStringDescriptor) == 0x50);

}  // namespace qv
