#include "lib/boot-manager/controller_name.h"

#include "lib/boot-manager/devices.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/dxe/device_path.h"
#include "uefi/component_name.h"
#include "uefi/pci.h"

namespace qv {
namespace {

using ProtocolUses = PoolVector<OpenProtocolEntry>;

// Who has opened the protocols on the handle, protocol by protocol.
Result<ProtocolUses> UsesOf(Handle handle) {
  ProtocolUses uses;
  const Guid** guids = nullptr;
  size_t count = 0;
  if (!TRY(Succeeded(BootServices().ProtocolsPerHandle(handle, &guids, &count)))) return uses;
  const auto protocols = PoolVector<const Guid*>::Adopt(guids, count);
  for (const Guid* protocol : protocols) {
    OpenProtocolEntry* entries = nullptr;
    if (TRY(Succeeded(
            BootServices().OpenProtocolInformation(handle, protocol, &entries, &count)))) {
      TRY(uses.AppendAll(ProtocolUses::Adopt(entries, count)));
    }
  }
  return uses;
}

bool IsByDriverOf(const OpenProtocolEntry& use, Handle controller) {
  return (use.attributes & OpenProtocolEntry::kByDriver) && use.controller == controller;
}

bool IsByChild(const OpenProtocolEntry& use, Handle child) {
  return (use.attributes & OpenProtocolEntry::kByChildController) && use.controller == child;
}

Result<Handle> PciControllerOf(Handle handle) {
  const std::optional<DevicePath> path = DevicePathOf(handle);
  if (!path) return Status::kNotFound;
  return TRY(LocateDevicePath<PciIoProtocol>(*path)).handle;
}

Result<Text> AskDriver(Handle driver, Handle controller, Handle child) {
  auto* names = ProtocolOn<ComponentName2Protocol>(driver);
  if (!names) names = ProtocolOn<ComponentNameProtocol>(driver);
  if (!names) return Status::kNotFound;
  const char16_t* name = nullptr;
  TRY(names->GetControllerName(names, controller, child, names->supported_languages, &name));
  if (!name) return Status::kNotFound;
  return Text(name);
}

}  // namespace

Result<Text> GetNvmeControllerName(Handle handle) {
  if (!HasDiskInterface(handle, kNvmeDiskInterfaceGuid)) return Status::kNotFound;
  const Handle controller = TRY(PciControllerOf(handle));
  const ProtocolUses uses = TRY(UsesOf(controller));
  for (const OpenProtocolEntry& use : uses) {
    if (IsByDriverOf(use, controller)) return AskDriver(use.agent, controller, handle);
  }
  return Status::kNotFound;
}

// A child does not know its parent, so every handle is asked who uses it.
Result<Text> GetLoadFileControllerName(Handle handle) {
  const Handle controller = TRY(PciControllerOf(handle));
  Handle parent = nullptr;
  Handle driver = nullptr;
  const HandleList handles = TRY(AllHandles());
  for (const Handle candidate : handles) {
    const ProtocolUses uses = TRY(UsesOf(candidate));
    for (const OpenProtocolEntry& use : uses) {
      if (IsByChild(use, handle)) parent = candidate;
      if (IsByDriverOf(use, controller)) driver = use.agent;
    }
  }
  if (!parent || !driver) return Status::kNotFound;
  return AskDriver(driver, controller, parent);
}

}  // namespace qv
