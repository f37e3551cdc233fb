// What a device path says about its device, and whether two paths mean the same device.
#pragma once

#include "lib/uefi/device_path.h"

namespace qv {

// It names a partition by its signature, and leaves out the way to the disk.
inline bool IsHardDriveShortPath(DevicePath path) { return path.first().Is<HardDriveNode>(); }

inline bool IsIpv4DevicePath(DevicePath path) { return path.last().Is<Ipv4Node>(); }
inline bool IsIpv6DevicePath(DevicePath path) { return path.last().Is<Ipv6Node>(); }
inline bool HasWifiNode(DevicePath path) { return path.Has<WifiNode>(); }
inline bool HasUsbNode(DevicePath path) { return path.Has<UsbNode>(); }
inline bool HasUsbClassNode(DevicePath path) { return path.Has<UsbClassNode>(); }
inline bool HasHardDriveNode(DevicePath path) { return path.Has<HardDriveNode>(); }

inline std::optional<SataNode> FindSataNode(DevicePath path) { return path.Find<SataNode>(); }
inline std::optional<NvmeNamespaceNode> FindNvmeNode(DevicePath path) {
  return path.Find<NvmeNamespaceNode>();
}
inline std::optional<HardDriveNode> FindHardDriveNode(DevicePath path) {
  return path.Find<HardDriveNode>();
}

// The path of the disk that a full path leads into.
inline Result<OwnedDevicePath> TruncateAtHardDriveNode(DevicePath path) {
  return OwnedDevicePath::CopyUpTo(path, HardDriveNode::kKind);
}

// With kYes, any two IPv4 paths match, as do any two IPv6 paths and any two Wi-Fi paths.
enum class MatchNetwork : bool { kNo, kYes };

// The nodes of `a` occur in `b` as an unbroken run.
bool DevicePathMatches(DevicePath a, DevicePath b, MatchNetwork match_network);

// The same, for an `a` that has nodes and whose PCI nodes are the first PCI nodes of `b`.
bool DevicePathMatchesByPci(DevicePath a, DevicePath b, MatchNetwork match_network);

// The partition in `full_path` has the signature that `short_path` begins with. An MBR signature is
// the whole disk's, so there the partition's number must agree too. Start and size play no part.
bool MatchHardDriveNode(DevicePath full_path, DevicePath short_path);

}  // namespace qv
