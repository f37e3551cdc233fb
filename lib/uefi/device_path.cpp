#include "lib/uefi/device_path.h"

namespace qv {
namespace {

constexpr EndNode kEndNode;
constexpr EndInstanceNode kEndInstanceNode;

// There are only two end nodes, and neither carries data.
bool IsWellFormed(DevicePathProtocol header) {
  if (header.kind.type != NodeType::kEnd) return header.length >= sizeof header;
  return header.length == sizeof header &&
         (header.kind == EndNode::kKind || header.kind == EndInstanceNode::kKind);
}

// The size of the path at `start`, of which no more than `limit` bytes are looked at.
std::optional<size_t> MeasurePath(const uint8_t* start, size_t limit) {
  constexpr size_t kHeaderSize = sizeof(DevicePathProtocol);
  for (size_t size = 0; limit - size >= kHeaderSize;) {
    const auto header = LoadRecord<DevicePathProtocol>({start + size, kHeaderSize});
    if (!IsWellFormed(header) || header.length > limit - size) break;
    size += header.length;
    if (header.kind == EndNode::kKind) return size;
  }
  return std::nullopt;
}

}  // namespace

DevicePath::DevicePath() : bytes_(BytesOf(kEndNode)) {}

bool DeviceNode::Is(NodeKind kind) const { return this->kind() == kind; }

std::optional<DevicePath> DevicePath::Parse(Bytes bytes) {
  const std::optional<size_t> size = MeasurePath(bytes.data(), bytes.size());
  if (!size) return std::nullopt;
  return DevicePath(bytes.first(*size));
}

DevicePath DevicePath::FromFirmware(const DevicePathProtocol* path) {
  if (!path) return {};
  const auto* start = reinterpret_cast<const uint8_t*>(path);
  const std::optional<size_t> size = MeasurePath(start, SIZE_MAX);
  return size ? DevicePath({start, *size}) : DevicePath();
}

Bytes DevicePath::node_bytes() const { return bytes_.first(bytes_.size() - AtEnd().bytes_.size()); }

DeviceNode DevicePath::first() const { return DeviceNode(bytes_.first(get()->length)); }

DeviceNode DevicePath::last() const {
  DeviceNode last = first();
  for (const DeviceNode node : *this) last = node;
  return last;
}

DevicePath DevicePath::Rest() const {
  return empty() ? *this : DevicePath(bytes_.subspan(get()->length));
}

DevicePath DevicePath::From(NodeKind kind) const {
  DevicePath rest = *this;
  while (!rest.empty() && rest.first().kind() != kind) rest = rest.Rest();
  return rest;
}

bool DevicePath::Has(NodeKind kind) const { return !From(kind).empty(); }

DevicePath DevicePath::AtEnd() const { return From(EndNode::kKind); }

bool DevicePath::StartsWith(DevicePath prefix) const {
  const Bytes wanted = prefix.node_bytes();
  const std::optional<Bytes> start = Slice(node_bytes(), 0, wanted.size());
  return start && IsBufferEqual(*start, wanted);
}

Result<OwnedDevicePath> OwnedDevicePath::CopyOf(DevicePath path) {
  OwnedDevicePath copy;
  copy.bytes_ = TRY(PoolBytes::CopyOf(path.bytes()));
  return copy;
}

Result<OwnedDevicePath> OwnedDevicePath::CopyUpTo(DevicePath path, NodeKind kind) {
  OwnedDevicePath copy;
  const size_t size = path.bytes().size() - path.From(kind).bytes().size();
  TRY(copy.AppendPieces({path.bytes().first(size)}));
  return copy;
}

Result<PoolVector<OwnedDevicePath>> OwnedDevicePath::SplitInstances(DevicePath path) {
  PoolVector<OwnedDevicePath> instances;
  for (;;) {
    TRY(instances.Append(TRY(Join(path))));
    const DevicePath end = path.AtEnd();
    if (end.first().Is<EndNode>()) return instances;
    path = DevicePath(end.bytes().subspan(sizeof kEndInstanceNode));
  }
}

Status OwnedDevicePath::AppendInstance(DevicePath path) {
  if (view() == DevicePath()) return Append(path);
  return AppendPieces({BytesOf(kEndInstanceNode), path.node_bytes()});
}

Status OwnedDevicePath::AppendPieces(std::initializer_list<Bytes> pieces) {
  size_t offset = bytes().size() - sizeof kEndNode;
  size_t size = bytes().size();
  for (const Bytes piece : pieces) size += piece.size();
  TRY(bytes_.Resize(size));
  const MutableBytes path = bytes_;
  for (const Bytes piece : pieces) offset += CopyMemBounded(path.subspan(offset), piece);
  CopyMemBounded(path.subspan(offset), BytesOf(kEndNode));
  return Status::kSuccess;
}

}  // namespace qv
