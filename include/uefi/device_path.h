// The nodes of a device path. Nodes follow each other without padding, so every record is packed.
#pragma once

#include "uefi/base.h"

namespace qv {

enum class NodeType : uint8_t {
  kHardware = 1,
  kAcpi = 2,
  kMessaging = 3,
  kMedia = 4,
  kBbs = 5,
  kEnd = 0x7F,
};

// The first two bytes of a node, which together say what it is.
struct NodeKind {
  friend constexpr bool operator==(NodeKind, NodeKind) = default;

  NodeType type;
  uint8_t subtype;
};

// The header of every node. The protocol's interface is the first node of the handle's path.
struct [[gnu::packed]] DevicePathProtocol {
  static constexpr Guid kGuid = "09576E91-6D3F-11D2-8E39-00A0C969723B"_guid;
  NodeKind kind;
  uint16_t length;  // Of the whole node, this header included.
};
static_assert(sizeof(DevicePathProtocol) == 4 && alignof(DevicePathProtocol) == 1);

// The header of a `Node` record that is followed by `tail_size` bytes of its own.
template <class Node>
constexpr DevicePathProtocol NodeHeader(size_t tail_size = 0) {
  return {Node::kKind, static_cast<uint16_t>(sizeof(Node) + tail_size)};
}

// Each record starts out with its own header: `PciNode{.function = 0, .device = 0x1F}` is a node.

struct [[gnu::packed]] EndNode {
  static constexpr NodeKind kKind{NodeType::kEnd, 0xFF};
  DevicePathProtocol header = NodeHeader<EndNode>();
};

// Separates the instances of a path that lists several devices.
struct [[gnu::packed]] EndInstanceNode {
  static constexpr NodeKind kKind{NodeType::kEnd, 1};
  DevicePathProtocol header = NodeHeader<EndInstanceNode>();
};

struct [[gnu::packed]] PciNode {
  static constexpr NodeKind kKind{NodeType::kHardware, 1};
  DevicePathProtocol header = NodeHeader<PciNode>();
  uint8_t function = 0;
  uint8_t device = 0;
};
static_assert(sizeof(PciNode) == 6);

struct [[gnu::packed]] MemoryMappedNode {
  static constexpr NodeKind kKind{NodeType::kHardware, 3};
  DevicePathProtocol header = NodeHeader<MemoryMappedNode>();
  uint32_t memory_type = 0;
  PhysicalAddress start = 0;
  PhysicalAddress end = 0;
};
static_assert(sizeof(MemoryMappedNode) == 24);

struct [[gnu::packed]] HardwareVendorNode {
  static constexpr NodeKind kKind{NodeType::kHardware, 4};
  DevicePathProtocol header = NodeHeader<HardwareVendorNode>();
  Guid vendor{};
};
static_assert(sizeof(HardwareVendorNode) == 20);

struct [[gnu::packed]] ControllerNode {
  static constexpr NodeKind kKind{NodeType::kHardware, 5};
  DevicePathProtocol header = NodeHeader<ControllerNode>();
  uint32_t number = 0;
};

// The compressed EISA form of the id "PNPxxxx".
constexpr uint32_t PnpId(uint16_t product) { return uint32_t{product} << 16 | 0x41D0; }
inline constexpr uint16_t kPnpKeyboard = 0x0303;
inline constexpr uint16_t kPnpSerialPort = 0x0501;
inline constexpr uint16_t kPnpFloppy = 0x0604;
inline constexpr uint16_t kPnpPciRoot = 0x0A03;

struct [[gnu::packed]] AcpiNode {
  static constexpr NodeKind kKind{NodeType::kAcpi, 1};
  DevicePathProtocol header = NodeHeader<AcpiNode>();
  uint32_t hid = 0;
  uint32_t uid = 0;
};
static_assert(sizeof(AcpiNode) == 12);

struct [[gnu::packed]] AcpiAdrNode {
  static constexpr NodeKind kKind{NodeType::kAcpi, 3};
  DevicePathProtocol header = NodeHeader<AcpiAdrNode>();
  uint32_t address = 0;
};

struct [[gnu::packed]] AtapiNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 1};
  DevicePathProtocol header = NodeHeader<AtapiNode>();
  uint8_t channel = 0;
  uint8_t drive = 0;
  uint16_t lun = 0;
};
static_assert(sizeof(AtapiNode) == 8);

struct [[gnu::packed]] ScsiNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 2};
  DevicePathProtocol header = NodeHeader<ScsiNode>();
  uint16_t target = 0;
  uint16_t lun = 0;
};

struct [[gnu::packed]] UsbNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 5};
  DevicePathProtocol header = NodeHeader<UsbNode>();
  uint8_t parent_port = 0;
  uint8_t interface = 0;
};

inline constexpr Guid kUtf8TerminalGuid = "AD15A0D6-8BEC-4ACF-A073-D01DE77E2D88"_guid;

struct [[gnu::packed]] MessagingVendorNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 10};
  DevicePathProtocol header = NodeHeader<MessagingVendorNode>();
  Guid vendor{};
};

struct [[gnu::packed]] MacAddressNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 11};
  DevicePathProtocol header = NodeHeader<MacAddressNode>();
  std::array<uint8_t, 32> address{};
  uint8_t interface_type = 0;
};
static_assert(sizeof(MacAddressNode) == 37);

struct [[gnu::packed]] Ipv4Node {
  static constexpr NodeKind kKind{NodeType::kMessaging, 12};
  DevicePathProtocol header = NodeHeader<Ipv4Node>();
  std::array<uint8_t, 23> addressing{};
};
static_assert(sizeof(Ipv4Node) == 27);

struct [[gnu::packed]] Ipv6Node {
  static constexpr NodeKind kKind{NodeType::kMessaging, 13};
  DevicePathProtocol header = NodeHeader<Ipv6Node>();
  std::array<uint8_t, 56> addressing{};
};
static_assert(sizeof(Ipv6Node) == 60);

struct [[gnu::packed]] UartNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 14};
  static constexpr uint8_t kNoParity = 1;
  static constexpr uint8_t kOneStopBit = 1;
  DevicePathProtocol header = NodeHeader<UartNode>();
  uint32_t reserved = 0;
  uint64_t baud_rate = 0;
  uint8_t data_bits = 8;
  uint8_t parity = kNoParity;
  uint8_t stop_bits = kOneStopBit;
};
static_assert(sizeof(UartNode) == 19);

// A field that is all ones matches every device.
struct [[gnu::packed]] UsbClassNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 15};
  static constexpr uint16_t kAnyId = 0xFFFF;
  static constexpr uint8_t kAnyCode = 0xFF;
  DevicePathProtocol header = NodeHeader<UsbClassNode>();
  uint16_t vendor_id = kAnyId;
  uint16_t product_id = kAnyId;
  uint8_t device_class = kAnyCode;
  uint8_t device_subclass = kAnyCode;
  uint8_t device_protocol = kAnyCode;
};
static_assert(sizeof(UsbClassNode) == 11);

// Followed by the last characters of the serial number in UTF-16.
struct [[gnu::packed]] UsbWwidNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 16};
  DevicePathProtocol header = NodeHeader<UsbWwidNode>();
  uint16_t interface = 0;
  uint16_t vendor_id = 0;
  uint16_t product_id = 0;
};
static_assert(sizeof(UsbWwidNode) == 10);

struct [[gnu::packed]] LogicalUnitNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 17};
  DevicePathProtocol header = NodeHeader<LogicalUnitNode>();
  uint8_t lun = 0;
};

struct [[gnu::packed]] SataNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 18};
  static constexpr uint16_t kNoPortMultiplier = 0xFFFF;
  DevicePathProtocol header = NodeHeader<SataNode>();
  uint16_t hba_port = 0;
  uint16_t port_multiplier_port = kNoPortMultiplier;
  uint16_t lun = 0;
};
static_assert(sizeof(SataNode) == 10);

struct [[gnu::packed]] VlanNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 20};
  DevicePathProtocol header = NodeHeader<VlanNode>();
  uint16_t id = 0;
};

struct [[gnu::packed]] NvmeNamespaceNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 23};
  DevicePathProtocol header = NodeHeader<NvmeNamespaceNode>();
  uint32_t namespace_id = 0;
  uint64_t eui64 = 0;
};
static_assert(sizeof(NvmeNamespaceNode) == 16);

// Followed by the URI in ASCII, which may be empty.
struct [[gnu::packed]] UriNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 24};
  DevicePathProtocol header = NodeHeader<UriNode>();
};

struct [[gnu::packed]] WifiNode {
  static constexpr NodeKind kKind{NodeType::kMessaging, 28};
  DevicePathProtocol header = NodeHeader<WifiNode>();
  std::array<uint8_t, 32> ssid{};
};

enum class PartitionFormat : uint8_t { kMbr = 1, kGpt = 2 };
enum class PartitionSignatureType : uint8_t { kNone, kMbr, kGuid };

struct [[gnu::packed]] HardDriveNode {
  static constexpr NodeKind kKind{NodeType::kMedia, 1};
  DevicePathProtocol header = NodeHeader<HardDriveNode>();
  uint32_t partition_number = 0;
  uint64_t partition_start = 0;
  uint64_t partition_size = 0;
  Guid signature{};  // Of an MBR disk only the first four bytes count.
  PartitionFormat format = PartitionFormat::kGpt;
  PartitionSignatureType signature_type = PartitionSignatureType::kGuid;
};
static_assert(offsetof(HardDriveNode, signature) == 24 && sizeof(HardDriveNode) == 42);

struct [[gnu::packed]] CdRomNode {
  static constexpr NodeKind kKind{NodeType::kMedia, 2};
  DevicePathProtocol header = NodeHeader<CdRomNode>();
  uint32_t boot_entry = 0;
  uint64_t partition_start = 0;
  uint64_t partition_size = 0;
};
static_assert(sizeof(CdRomNode) == 24);

// Followed by the file name in UTF-16 with its terminator.
struct [[gnu::packed]] FilePathNode {
  static constexpr NodeKind kKind{NodeType::kMedia, 4};
  DevicePathProtocol header = NodeHeader<FilePathNode>();
};

struct [[gnu::packed]] FirmwareFileNode {
  static constexpr NodeKind kKind{NodeType::kMedia, 6};
  DevicePathProtocol header = NodeHeader<FirmwareFileNode>();
  Guid file{};
};

struct [[gnu::packed]] FirmwareVolumeNode {
  static constexpr NodeKind kKind{NodeType::kMedia, 7};
  DevicePathProtocol header = NodeHeader<FirmwareVolumeNode>();
  Guid volume{};
};

// The device types of the BIOS Boot Specification.
enum class BbsDeviceType : uint16_t {
  kFloppy = 1,
  kHardDisk = 2,
  kCdRom = 3,
  kPcmcia = 4,
  kUsb = 5,
  kEmbeddedNetwork = 6,
  kBootEntryVector = 0x80,
  kUnknown = 0xFF,
};

// Followed by the device's name in ASCII with its terminator.
struct [[gnu::packed]] BbsNode {
  static constexpr NodeKind kKind{NodeType::kBbs, 1};
  DevicePathProtocol header = NodeHeader<BbsNode>();
  BbsDeviceType device_type = BbsDeviceType::kUnknown;
  uint16_t status_flags = 0;
};
static_assert(sizeof(BbsNode) == 8);

struct DevicePathToTextProtocol {
  static constexpr Guid kGuid = "8B843E20-8132-4852-90CC-551A4E4A7F1C"_guid;
  UnusedSlot convert_device_node_to_text;
  // The text is the caller's to free; null when memory ran out.
  char16_t*(EFIAPI* ConvertDevicePathToText)(const DevicePathProtocol* path, Boolean display_only,
                                             Boolean allow_shortcuts);
};

}  // namespace qv
