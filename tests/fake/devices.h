// The boot devices of a PC: drives and network cards, each behind its PCI controller.
//
//   fake::Devices devices;
//   fake::Drive& disk = devices.AddSataDisk(0, "ACME SSD");
//   disk.AddGptPartition(1).volume.files[u"\\EFI\\os\\loader.efi"] = {1};
//   devices.Install();
//
// The description outlives a power cycle. Install turns it into handles and protocols, and is
// needed again after each one.
#pragma once

#include <list>
#include <memory>
#include <optional>

#include "tests/fake/component.h"
#include "tests/fake/device_paths.h"
#include "tests/fake/volume.h"
#include "uefi/disk.h"
#include "uefi/usb.h"

namespace qv::fake {

// A function on bus 0.
struct PciSlot {
  friend auto operator<=>(PciSlot, PciSlot) = default;
  Blob path() const { return PciPath(device, function); }

  uint8_t device;
  uint8_t function = 0;
};
inline constexpr PciSlot kSataSlot{0x1F, 2};
inline constexpr PciSlot kNetworkSlot{2};
inline constexpr PciSlot kNvmeSlot{3};
inline constexpr PciSlot kUsbSlot{4};
inline constexpr PciSlot kScsiSlot{5};

struct Partition {
  // What an OS stores for a file on this partition.
  Blob ShortPath(std::u16string_view file) const { return Path(node, FilePath(file)); }

  HardDriveNode node;
  Volume volume;
  // False for a partition that gets no file system, as when its driver could not start.
  bool mounted = true;
  Handle handle = nullptr;
};

struct Drive {
  // The signature is the byte sixteen times, or four times.
  Partition& AddGptPartition(uint8_t signature, Lba start = 2048);
  Partition& AddMbrPartition(uint8_t disk_signature, Lba start = 2048);

  PciSlot controller;
  Blob path;
  Guid interface;  // What Disk Info reports.
  // A USB string that is empty cannot be read.
  std::string vendor;
  std::string model;
  std::string serial;
  bool removable = false;
  uint8_t peripheral_type = 0;
  uint32_t block_size = 512;
  Lba last_block = 0xFFFFF;
  // What is not listed, or is shorter than a block, reads as zeros. Partitions read from here too.
  std::map<Lba, Blob> blocks;
  std::list<Partition> partitions;
  // A file system on the drive itself.
  std::optional<Volume> volume;
  // A drive that is not plugged in at Install gets no handle.
  bool plugged_in = true;
  Handle handle = nullptr;
};

struct NetworkCard {
  Blob mac_path() const { return Path(slot.path(), MacAddressNode{}); }
  Blob ipv4_path() const { return Path(mac_path(), Ipv4Node{}); }

  PciSlot slot;
  // What the card's driver calls it; it has no name when this is empty.
  std::u16string name;
  // Each becomes a Load File device.
  std::vector<Blob> boot_paths;
  // What they load; they find no server when this is empty.
  Blob boot_file;
  bool plugged_in = true;
};

// The ids of every USB drive. Its device class is 0, and its interface is mass storage (8, 6,
// 0x50).
inline constexpr uint16_t kUsbVendorId = 0x1234;
inline constexpr uint16_t kUsbProductId = 0x5678;

class Devices : public Component<Devices> {
 public:
  Drive& AddSataDisk(uint16_t port, std::string model);
  Drive& AddCdRom(uint16_t port, std::string model);
  Drive& AddNvmeDisk(std::string model, std::string serial, uint32_t namespace_id = 1);
  Drive& AddScsiDisk(std::string vendor, std::string model);
  Drive& AddUsbStick(uint8_t port, std::string vendor, std::string model, std::string serial = "");
  // With one Load File device, for IPv4.
  NetworkCard& AddNetworkCard(std::u16string name, PciSlot slot = kNetworkSlot);

  // With everything connected.
  void Install();
  // With the root bridge and the PCI controllers alone. ConnectController brings out the rest.
  void InstallUnconnected();
  // Forgets every device.
  void Clear();

  // Null unless a device hangs from that slot.
  Handle ControllerHandle(PciSlot slot) const;

  std::list<Drive> drives;
  std::list<NetworkCard> network_cards;

 private:
  struct Controller {
    Handle handle = nullptr;
    Handle driver = nullptr;
    bool connected = false;
  };

  // Keeps the interface until the next Install.
  template <class Interface>
  Handle Publish(Interface interface, Handle handle);
  void PublishController(PciSlot slot, uint8_t base_class, uint8_t subclass);
  void PublishDrive(Drive& drive);
  void PublishPartitions(Drive& drive);
  void PublishNetworkCard(const NetworkCard& card);
  void ConnectController(PciSlot slot, bool recursive);
  Status Connect(Handle handle, bool recursive);

  Status ProtocolsPerHandle(Handle handle, const Guid*** protocols, size_t* count);
  Status OpenProtocolInformation(Handle handle, const Guid* protocol, OpenProtocolEntry** entries,
                                 size_t* count);
  Status GetControllerName(Handle controller, Handle child, const char* language,
                           const char16_t** name);

  Handle root_bridge_ = nullptr;
  std::map<PciSlot, Controller> controllers_;
  std::vector<std::shared_ptr<void>> interfaces_;
  // By handle: who has opened its device path, and what its driver calls it.
  std::map<Handle, std::vector<OpenProtocolEntry>> uses_;
  std::map<Handle, std::u16string> names_;
};

}  // namespace qv::fake
