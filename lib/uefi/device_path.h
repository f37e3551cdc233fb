// Device paths: a view that was checked once, and an owner to build them in.
#pragma once

#include <iterator>

#include "lib/uefi/text.h"
#include "uefi/device_path.h"

namespace qv {

// One of the node records of uefi/device_path.h.
template <class T>
concept NodeRecord = std::same_as<decltype(T::kKind), const NodeKind>;

// One node of a DevicePath, at least as long as a header.
class DeviceNode {
 public:
  NodeKind kind() const { return LoadRecord<NodeKind>(bytes_); }
  NodeType type() const { return kind().type; }
  Bytes bytes() const { return bytes_; }

  // By kind alone, however long the node is. The comparison is compiled once, not for each
  // record.
  bool Is(NodeKind kind) const;
  template <NodeRecord Node>
  bool Is() const {
    return Is(Node::kKind);
  }

  // Nothing when the node is of another kind or too short for the record.
  template <NodeRecord Node>
  std::optional<Node> As() const {
    if (!Is<Node>()) return std::nullopt;
    return LoadWholeRecord<Node>(bytes_);
  }

  // What follows the record in the node, such as a file name.
  template <NodeRecord Node>
  Bytes Tail() const {
    return bytes_.subspan(std::min(sizeof(Node), bytes_.size()));
  }

  friend bool operator==(DeviceNode a, DeviceNode b) { return IsBufferEqual(a.bytes_, b.bytes_); }

 private:
  friend class DevicePath;
  explicit DeviceNode(Bytes bytes) : bytes_(bytes) {}

  Bytes bytes_;
};

// A well-formed path in someone else's memory: whole nodes, then an end node. Of a path with
// several instances, everything that speaks of nodes sees the first instance.
class DevicePath {
 public:
  class Iterator;

  // The path without nodes.
  DevicePath();

  // The path at the start of `bytes`; what follows its end node is left out. Nothing when a node
  // is shorter than a header, or reaches past the bytes, or the end node is missing.
  static std::optional<DevicePath> Parse(Bytes bytes);
  // A path that firmware made and whose size nobody states. Null or malformed reads as empty.
  static DevicePath FromFirmware(const DevicePathProtocol* path);

  // With the end node, as the path is stored.
  Bytes bytes() const { return bytes_; }
  const DevicePathProtocol* get() const {
    return reinterpret_cast<const DevicePathProtocol*>(bytes_.data());
  }

  Iterator begin() const;
  Iterator end() const;
  bool empty() const { return first().type() == NodeType::kEnd; }
  // The nodes alone, without an end node.
  Bytes node_bytes() const;

  // Both are the end node of a path that is empty.
  DeviceNode first() const;
  DeviceNode last() const;

  // The path after its first node. An empty path stays as it is.
  DevicePath Rest() const;

  // The path from its first node of that kind on; empty when there is none.
  DevicePath From(NodeKind kind) const;

  bool Has(NodeKind kind) const;
  template <NodeRecord Node>
  bool Has() const {
    return Has(Node::kKind);
  }

  // The first node of the record's kind, unless it is too short.
  template <NodeRecord Node>
  std::optional<Node> Find() const {
    return From(Node::kKind).first().template As<Node>();
  }

  bool StartsWith(DevicePath prefix) const;

  friend bool operator==(DevicePath a, DevicePath b) { return IsBufferEqual(a.bytes_, b.bytes_); }

 private:
  friend class OwnedDevicePath;
  explicit DevicePath(Bytes bytes) : bytes_(bytes) {}

  // The path from its first end node on.
  DevicePath AtEnd() const;

  Bytes bytes_;
};

class DevicePath::Iterator {
 public:
  // NOLINTBEGIN(readability-identifier-naming): the standard's names.
  using iterator_category = std::input_iterator_tag;
  using value_type = DeviceNode;
  using difference_type = ptrdiff_t;
  using pointer = void;
  using reference = DeviceNode;
  // NOLINTEND(readability-identifier-naming)

  // Default-constructible, and with a postfix increment, as the ranges algorithms want an input
  // iterator.
  Iterator() = default;
  explicit Iterator(DevicePath rest) : rest_(rest) {}

  DeviceNode operator*() const { return rest_.first(); }
  Iterator& operator++() {
    rest_ = rest_.Rest();
    return *this;
  }
  void operator++(int) { ++*this; }
  bool operator==(const Iterator& other) const { return rest_.get() == other.rest_.get(); }

 private:
  DevicePath rest_;
};

inline DevicePath::Iterator DevicePath::begin() const { return Iterator(*this); }
inline DevicePath::Iterator DevicePath::end() const { return Iterator(AtEnd()); }

// A well-formed path in pool. An operation that fails leaves it as it was, and no argument may lie
// in the path itself.
class OwnedDevicePath {
 public:
  using IsRelocatable = void;

  // The path without nodes, which takes no memory.
  OwnedDevicePath() = default;

  // Every instance of `path`.
  static Result<OwnedDevicePath> CopyOf(DevicePath path);
  // The nodes of `path` that come before its first node of that kind.
  static Result<OwnedDevicePath> CopyUpTo(DevicePath path, NodeKind kind);
  // Each instance of `path` as a path of its own.
  static Result<PoolVector<OwnedDevicePath>> SplitInstances(DevicePath path);

  // Paths and node records, one after the other: `Join(controller, SataNode{.hba_port = 2})`.
  template <class... Pieces>
  static Result<OwnedDevicePath> Join(const Pieces&... pieces) {
    OwnedDevicePath path;
    Status status = Status::kSuccess;
    if (((status = path.Append(pieces)).IsError() || ...)) return status;
    return path;
  }

  Status Append(DevicePath path) { return AppendPieces({path.node_bytes()}); }
  Status Append(DeviceNode node) { return AppendPieces({node.bytes()}); }

  // A node made of the record and `tail`. One too long for its header is kInvalidParameter.
  template <NodeRecord Node>
  Status Append(Node node, Bytes tail = {}) {
    static_assert(Node::kKind.type != NodeType::kEnd);
    if (tail.size() > UINT16_MAX - sizeof node) return Status::kInvalidParameter;
    node.header = NodeHeader<Node>(tail.size());
    return AppendPieces({BytesOf(node), tail});
  }

  Status AppendFile(CText name) { return Append(FilePathNode{}, BytesWithTerminator(name)); }

  // Adds the nodes of `path` as one more instance, or as the first one of a path that is empty.
  Status AppendInstance(DevicePath path);

  // Hands the path to someone who will free it. Null when nothing was ever stored.
  [[nodiscard]] DevicePathProtocol* Release() {
    return reinterpret_cast<DevicePathProtocol*>(bytes_.Release());
  }

  DevicePath view() const { return bytes_.empty() ? DevicePath() : DevicePath(bytes_); }
  operator DevicePath() const { return view(); }
  Bytes bytes() const { return view().bytes(); }
  const DevicePathProtocol* get() const { return view().get(); }
  bool empty() const { return view().empty(); }

 private:
  // Puts the pieces in front of the end node.
  Status AppendPieces(std::initializer_list<Bytes> pieces);

  PoolBytes bytes_;
};

}  // namespace qv
