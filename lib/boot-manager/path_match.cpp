#include "lib/boot-manager/path_match.h"

namespace qv {
namespace {

bool IsSameKindOfNetwork(DevicePath a, DevicePath b) {
  return (IsIpv4DevicePath(a) && IsIpv4DevicePath(b)) ||
         (IsIpv6DevicePath(a) && IsIpv6DevicePath(b)) || (HasWifiNode(a) && HasWifiNode(b));
}

bool IsSamePciFunction(DeviceNode a, DeviceNode b) {
  const std::optional<PciNode> left = a.As<PciNode>();
  const std::optional<PciNode> right = b.As<PciNode>();
  return left && right && left->device == right->device && left->function == right->function;
}

}  // namespace

bool DevicePathMatches(DevicePath a, DevicePath b, MatchNetwork match_network) {
  if (match_network == MatchNetwork::kYes && IsSameKindOfNetwork(a, b)) return true;
  for (DevicePath rest = b; !rest.empty(); rest = rest.Rest()) {
    if (rest.StartsWith(a)) return true;
  }
  return false;
}

bool DevicePathMatchesByPci(DevicePath a, DevicePath b, MatchNetwork match_network) {
  if (a.empty()) return false;
  DevicePath rest = b;
  for (const DeviceNode node : a) {
    if (!node.Is<PciNode>()) continue;
    rest = rest.From(PciNode::kKind);
    if (!IsSamePciFunction(node, rest.first())) return false;
    rest = rest.Rest();
  }
  return DevicePathMatches(a, b, match_network);
}

bool MatchHardDriveNode(DevicePath full_path, DevicePath short_path) {
  const std::optional<HardDriveNode> found = FindHardDriveNode(full_path);
  const std::optional<HardDriveNode> wanted = short_path.first().As<HardDriveNode>();
  if (!found || !wanted) return false;
  if (found->format != wanted->format || found->signature_type != wanted->signature_type) {
    return false;
  }
  switch (wanted->signature_type) {
    case PartitionSignatureType::kMbr:
      return found->partition_number == wanted->partition_number &&
             LoadRecord<uint32_t>(found->signature.bytes) ==
                 LoadRecord<uint32_t>(wanted->signature.bytes);
    case PartitionSignatureType::kGuid:
      return found->signature == wanted->signature;
    default:
      return false;
  }
}

}  // namespace qv
