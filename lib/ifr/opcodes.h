// Checked walks over HII packages and the opcodes of a form package. A length that is too short
// for its header, or that reaches past the end, ends a walk.
#pragma once

#include <optional>

#include "lib/uefi/bytes.h"
#include "uefi/ifr.h"

namespace qv::ifr {

// One whole opcode.
class Op {
 public:
  static std::optional<Op> AtStartOf(Bytes bytes);

  Opcode code() const { return LoadRecord<OpcodeHeader>(bytes_).opcode; }
  Bytes bytes() const { return bytes_; }

  // Nothing when this is another opcode, or too short for the operands.
  template <class Operands>
  std::optional<Operands> As() const {
    if (code() != Operands::kOpcode) return std::nullopt;
    return LoadWholeRecord<Operands>(bytes_, sizeof(OpcodeHeader));
  }

  // What follows the fixed operands.
  template <class Operands>
  Bytes After() const {
    return bytes_.subspan(std::min(bytes_.size(), sizeof(OpcodeHeader) + sizeof(Operands)));
  }

 private:
  explicit Op(Bytes bytes) : bytes_(bytes) {}

  Bytes bytes_;
};

// One whole package.
class Package {
 public:
  static std::optional<Package> AtStartOf(Bytes bytes);

  HiiPackageType type() const { return LoadRecord<HiiPackageHeader>(bytes_).type; }
  Bytes bytes() const { return bytes_; }
  Bytes body() const { return bytes_.subspan(sizeof(HiiPackageHeader)); }

 private:
  explicit Package(Bytes bytes) : bytes_(bytes) {}

  Bytes bytes_;
};

// Elements that lie back to back, for a range-based for.
template <class Element>
class Sequence {
 public:
  explicit Sequence(Bytes bytes) : rest_(bytes), current_(Element::AtStartOf(bytes)) {}

  Sequence begin() const { return *this; }
  std::nullopt_t end() const { return std::nullopt; }
  bool operator==(std::nullopt_t) const { return !current_; }
  Element operator*() const { return *current_; }
  void operator++() { *this = Sequence(rest_.subspan(current_->bytes().size())); }

 private:
  Bytes rest_;
  std::optional<Element> current_;
};

using Opcodes = Sequence<Op>;
using Packages = Sequence<Package>;

// The packages of a package list that starts with its header.
Packages PackagesOfList(Bytes package_list);

// The opcodes from the first form set among `packages` to the end of its package. Empty when there
// is no form set.
Bytes FindFormSet(Packages packages);

}  // namespace qv::ifr
