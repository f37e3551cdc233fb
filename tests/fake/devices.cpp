#include "tests/fake/devices.h"

#include "tests/fake/device_protocols.h"
#include "tests/fake/firmware.h"
#include "uefi/component_name.h"

namespace qv::fake {
namespace {

constexpr uint64_t kPartitionBlocks = 2048;

Partition& AddPartition(Drive& drive, HardDriveNode node, Lba start) {
  node.partition_number = drive.partitions.size() + 1;
  node.partition_start = start;
  node.partition_size = kPartitionBlocks;
  return drive.partitions.emplace_back(Partition{.node = node});
}

// As the NVMe driver of the platform names a namespace.
std::u16string NvmeName(const Drive& drive) {
  const std::string name = Padded(drive.serial, 20) + "-" + Padded(drive.model, 40) + "-0";
  return {name.begin(), name.end()};
}

template <class Element>
Status HandOut(const std::vector<Element>& elements, Element** array, size_t* count) {
  Blob bytes = BlobAt(elements.data(), std::span(elements).size_bytes());
  bytes.push_back(0);  // An empty array is allocated too.
  *array = static_cast<Element*>(Memory::Get().PoolCopy(bytes));
  *count = elements.size();
  return *array ? Status::kSuccess : Status::kOutOfResources;
}

}  // namespace

Partition& Drive::AddGptPartition(uint8_t signature, Lba start) {
  HardDriveNode node;
  node.signature.bytes.fill(signature);
  return AddPartition(*this, node, start);
}

Partition& Drive::AddMbrPartition(uint8_t disk_signature, Lba start) {
  HardDriveNode node{.format = PartitionFormat::kMbr,
                     .signature_type = PartitionSignatureType::kMbr};
  std::fill_n(node.signature.bytes.begin(), sizeof(uint32_t), disk_signature);
  return AddPartition(*this, node, start);
}

Drive& Devices::AddSataDisk(uint16_t port, std::string model) {
  return drives.emplace_back(Drive{.controller = kSataSlot,
                                   .path = Path(kSataSlot.path(), SataNode{.hba_port = port}),
                                   .interface = kAhciDiskInterfaceGuid,
                                   .model = std::move(model)});
}

Drive& Devices::AddCdRom(uint16_t port, std::string model) {
  Drive& drive = AddSataDisk(port, std::move(model));
  drive.removable = true;
  drive.peripheral_type = kScsiTypeCdRom;
  drive.block_size = 2048;
  return drive;
}

Drive& Devices::AddNvmeDisk(std::string model, std::string serial, uint32_t namespace_id) {
  return drives.emplace_back(
      Drive{.controller = kNvmeSlot,
            .path = Path(kNvmeSlot.path(), NvmeNamespaceNode{.namespace_id = namespace_id}),
            .interface = kNvmeDiskInterfaceGuid,
            .model = std::move(model),
            .serial = std::move(serial)});
}

Drive& Devices::AddScsiDisk(std::string vendor, std::string model) {
  return drives.emplace_back(Drive{.controller = kScsiSlot,
                                   .path = Path(kScsiSlot.path(), ScsiNode{}),
                                   .interface = kScsiDiskInterfaceGuid,
                                   .vendor = std::move(vendor),
                                   .model = std::move(model)});
}

Drive& Devices::AddUsbStick(uint8_t port, std::string vendor, std::string model,
                            std::string serial) {
  return drives.emplace_back(Drive{.controller = kUsbSlot,
                                   .path = Path(kUsbSlot.path(), UsbNode{.parent_port = port}),
                                   .interface = kUsbDiskInterfaceGuid,
                                   .vendor = std::move(vendor),
                                   .model = std::move(model),
                                   .serial = std::move(serial),
                                   .removable = true});
}

NetworkCard& Devices::AddNetworkCard(std::u16string name, PciSlot slot) {
  NetworkCard& card =
      network_cards.emplace_back(NetworkCard{.slot = slot, .name = std::move(name)});
  card.boot_paths = {card.ipv4_path()};
  return card;
}

void Devices::Install() {
  InstallUnconnected();
  (void)Connect(root_bridge_, true);
}

void Devices::InstallUnconnected() {
  controllers_.clear();
  interfaces_.clear();
  uses_.clear();
  names_.clear();

  Firmware& firmware = Firmware::Get();
  firmware.boot_services.ProtocolsPerHandle = kService<&Devices::ProtocolsPerHandle>;
  firmware.boot_services.OpenProtocolInformation = kService<&Devices::OpenProtocolInformation>;
  firmware.protocols.on_connect = [this](const Protocols::Connection& connection) {
    return Connect(connection.controller, connection.recursive);
  };

  root_bridge_ = firmware.protocols.InstallDevicePath(Path(AcpiNode{.hid = PnpId(kPnpPciRoot)}));
  Publish(PciRootBridgeIoProtocol{}, root_bridge_);
  for (Drive& drive : drives) {
    drive.handle = nullptr;
    for (Partition& partition : drive.partitions) partition.handle = nullptr;
    if (drive.interface == kUsbDiskInterfaceGuid) {
      PublishController(drive.controller, kPciClassSerialBus, kPciSubclassUsb);
    } else {
      const bool is_nvme = drive.interface == kNvmeDiskInterfaceGuid;
      PublishController(drive.controller, kPciClassMassStorage,
                        is_nvme ? kPciSubclassNvme : kPciSubclassSata);
    }
  }
  for (const NetworkCard& card : network_cards) {
    if (card.plugged_in) PublishController(card.slot, kPciClassNetwork, 0);
  }
}

void Devices::Clear() {
  drives.clear();
  network_cards.clear();
}

Handle Devices::ControllerHandle(PciSlot slot) const {
  return controllers_.contains(slot) ? controllers_.at(slot).handle : nullptr;
}

template <class Interface>
Handle Devices::Publish(Interface interface, Handle handle) {
  const auto kept = std::make_shared<Interface>(std::move(interface));
  interfaces_.push_back(kept);
  return Protocols::Get().Install(kept.get(), handle);
}

void Devices::PublishController(PciSlot slot, uint8_t base_class, uint8_t subclass) {
  if (controllers_.contains(slot)) return;
  const Handle handle = Protocols::Get().InstallDevicePath(slot.path());
  Publish(PciIo(slot, base_class, subclass), handle);
  const Handle driver =
      Publish(ComponentName2Protocol{.GetControllerName = kMember<&Devices::GetControllerName>,
                                     .supported_languages = "en"},
              nullptr);
  controllers_[slot] = {handle, driver};
  uses_[handle].push_back({driver, handle, OpenProtocolEntry::kByDriver, 1});
}

void Devices::PublishDrive(Drive& drive) {
  drive.handle = Protocols::Get().InstallDevicePath(drive.path);
  Publish(BlockIo(drive), drive.handle);
  Publish(DiskInfo(drive), drive.handle);
  if (drive.interface == kUsbDiskInterfaceGuid) Publish(UsbIo(drive), drive.handle);
  if (drive.interface == kNvmeDiskInterfaceGuid) names_[drive.handle] = NvmeName(drive);
  if (drive.volume) Publish(FileSystem(*drive.volume), drive.handle);
}

void Devices::PublishPartitions(Drive& drive) {
  for (Partition& partition : drive.partitions) {
    if (partition.handle) continue;
    partition.handle = Protocols::Get().InstallDevicePath(Path(drive.path, partition.node));
    Publish(BlockIo(drive, &partition), partition.handle);
    if (partition.mounted) Publish(FileSystem(partition.volume), partition.handle);
  }
}

void Devices::PublishNetworkCard(const NetworkCard& card) {
  const Handle parent = Protocols::Get().InstallDevicePath(card.mac_path());
  if (!card.name.empty()) names_[parent] = card.name;
  for (const Blob& path : card.boot_paths) {
    const Handle child = Publish(NetworkLoader(card), Protocols::Get().InstallDevicePath(path));
    uses_[parent].push_back({nullptr, child, OpenProtocolEntry::kByChildController, 1});
  }
}

void Devices::ConnectController(PciSlot slot, bool recursive) {
  const bool was_connected = std::exchange(controllers_[slot].connected, true);
  for (Drive& drive : drives) {
    if (drive.controller != slot || !drive.plugged_in) continue;
    if (!drive.handle) PublishDrive(drive);
    if (recursive) PublishPartitions(drive);
  }
  for (const NetworkCard& card : network_cards) {
    if (card.slot == slot && card.plugged_in && !was_connected) PublishNetworkCard(card);
  }
}

Status Devices::Connect(Handle handle, bool recursive) {
  Status status = Status::kNotFound;
  for (const auto& [slot, controller] : controllers_) {
    if (handle != controller.handle && !(handle == root_bridge_ && recursive)) continue;
    ConnectController(slot, recursive);
    status = Status::kSuccess;
  }
  for (Drive& drive : drives) {
    if (handle != drive.handle) continue;
    PublishPartitions(drive);
    status = Status::kSuccess;
  }
  return status;
}

// Only the device path is listed, and every use of a handle is recorded against it.
Status Devices::ProtocolsPerHandle(Handle handle, const Guid*** protocols, size_t* count) {
  if (!uses_.contains(handle)) return Status::kInvalidParameter;
  return HandOut({&DevicePathProtocol::kGuid}, protocols, count);
}

Status Devices::OpenProtocolInformation(Handle handle, const Guid*, OpenProtocolEntry** entries,
                                        size_t* count) {
  return HandOut(uses_[handle], entries, count);
}

Status Devices::GetControllerName(Handle, Handle child, const char* language,
                                  const char16_t** name) {
  if (std::string_view(language) != "en" || !names_.contains(child)) return Status::kUnsupported;
  *name = names_[child].c_str();
  return Status::kSuccess;
}

}  // namespace qv::fake
