#include "lib/ifr/opcodes.h"

namespace qv::ifr {

std::optional<Op> Op::AtStartOf(Bytes bytes) {
  const size_t length = LoadRecord<OpcodeHeader>(bytes).length();
  if (length < sizeof(OpcodeHeader) || length > bytes.size()) return std::nullopt;
  return Op(bytes.first(length));
}

std::optional<Package> Package::AtStartOf(Bytes bytes) {
  const size_t length = LoadRecord<HiiPackageHeader>(bytes).length;
  if (length < sizeof(HiiPackageHeader) || length > bytes.size()) return std::nullopt;
  return Package(bytes.first(length));
}

Packages PackagesOfList(Bytes package_list) {
  const size_t stated = LoadRecord<HiiPackageListHeader>(package_list).length;
  const Bytes list = package_list.first(std::min(stated, package_list.size()));
  return Packages(list.subspan(std::min(sizeof(HiiPackageListHeader), list.size())));
}

Bytes FindFormSet(Packages packages) {
  for (const Package package : packages) {
    if (package.type() != HiiPackageType::kForms) continue;
    const Bytes body = package.body();
    for (const Op op : Opcodes(body)) {
      if (op.code() == Opcode::kFormSet) return body.subspan(op.bytes().data() - body.data());
    }
  }
  return {};
}

}  // namespace qv::ifr
