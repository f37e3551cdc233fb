// Device paths as tests write them down, in memory of the test's own.
#pragma once

#include "lib/uefi/device_path.h"
#include "tests/fake/blob.h"

namespace qv::fake {

inline Blob NodesOf(const Blob& path) { return {path.begin(), path.end() - sizeof(EndNode)}; }

template <NodeRecord Node>
Blob NodesOf(const Node& node) {
  return BlobOf(node);
}

// Paths and node records, one after the other: `Path(PciPath(0x1F, 2), SataNode{.hba_port = 1})`.
template <class... Pieces>
Blob Path(const Pieces&... pieces) {
  return Join({NodesOf(pieces)..., BlobOf(EndNode{})});
}

// A path of one node, which is the record followed by `tail`.
template <NodeRecord Node>
Blob PathWithTail(Node node, const Blob& tail) {
  node.header = NodeHeader<Node>(tail.size());
  return Join({BlobOf(node), tail, BlobOf(EndNode{})});
}

inline Blob FilePath(std::u16string_view name) {
  return PathWithTail(FilePathNode{}, Utf16Z(name));
}

inline Blob PciPath(uint8_t device, uint8_t function = 0) {
  return Path(AcpiNode{.hid = PnpId(kPnpPciRoot)}, PciNode{.function = function, .device = device});
}

// The bytes must be well formed, and outlive the view.
inline DevicePath View(const Blob& path) { return DevicePath::Parse(path).value(); }

inline Blob PathBytes(DevicePath path) { return {path.bytes().begin(), path.bytes().end()}; }

}  // namespace qv::fake
