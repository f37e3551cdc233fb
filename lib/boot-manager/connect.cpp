#include "lib/boot-manager/connect.h"

#include "lib/uefi/dxe/device_path.h"
#include "lib/uefi/dxe/events.h"
#include "uefi/dxe_services.h"
#include "uefi/pci.h"

namespace qv {
namespace {

Status Dispatch() {
  const auto* services =
      static_cast<const DxeServicesTable*>(FindConfigurationTable(DxeServicesTable::kGuid));
  return services ? services->Dispatch() : Status::kNotFound;
}

// The class code, as it lies in configuration space.
struct PciClassCode {
  static constexpr uint32_t kOffset = offsetof(PciConfigHeader, programming_interface);

  uint8_t programming_interface;
  uint8_t subclass;
  uint8_t base_class;
};

Result<bool> IsUsbHost(Handle handle) {
  auto* pci = ProtocolOn<PciIoProtocol>(handle);
  if (!pci) return Status::kUnsupported;
  PciClassCode code{};
  TRY(pci->ReadConfig(pci, PciWidth::kUint8, PciClassCode::kOffset, sizeof code, &code));
  return code.base_class == kPciClassSerialBus && code.subclass == kPciSubclassUsb;
}

}  // namespace

Status ConnectRecursively(Handle controller) {
  return BootServices().ConnectController(controller, nullptr, nullptr, true);
}

Status ConnectOneLevel(Handle controller, DevicePath remaining) {
  return BootServices().ConnectController(controller, nullptr,
                                          remaining.empty() ? nullptr : remaining.get(), false);
}

Status ConnectAll() {
  const HandleList handles = TRY(AllHandles());
  for (const Handle handle : handles) Ignore(ConnectRecursively(handle));
  return Dispatch();
}

Status ConnectDevicePath(DevicePath path) {
  const bool may_dispatch = CurrentTpl() == Tpl::kApplication;
  for (Handle previous = nullptr;;) {
    const LocatedDevice reached = TRY(LocateDevicePath<DevicePathProtocol>(path));
    if (reached.handle == previous) {
      // No progress: the driver that is needed may not have been started yet.
      if (!may_dispatch) return Status::kNotFound;
      TRY(Dispatch());
    }
    Ignore(ConnectOneLevel(reached.handle, reached.remaining));
    if (reached.remaining.empty()) return Status::kSuccess;
    previous = reached.handle;
  }
}

Status ConnectAllUsbHosts() {
  const HandleList devices = TRY(HandlesWith<PciIoProtocol>());
  Status last = Status::kNotFound;
  for (const Handle device : devices) {
    const Result<bool> is_host = IsUsbHost(device);
    last = is_host.ValueOr(false) ? ConnectRecursively(device) : is_host.status();
  }
  return last;
}

Status ConnectUsbShortFormPath(DevicePath path) {
  if (!path.first().Is<UsbClassNode>() && !path.first().Is<UsbWwidNode>()) {
    return Status::kInvalidParameter;
  }
  const HandleList devices = TRY(HandlesWith<PciIoProtocol>());
  Status status = Status::kNotFound;
  for (const Handle device : devices) {
    if (IsUsbHost(device).ValueOr(false) && !ConnectOneLevel(device, path).IsError()) {
      status = Status::kSuccess;
    }
  }
  return status;
}

}  // namespace qv
