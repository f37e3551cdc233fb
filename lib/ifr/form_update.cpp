#include "lib/ifr/form_update.h"

#include "lib/ifr/opcodes.h"
#include "lib/uefi/dxe/hii.h"

namespace qv::ifr {
namespace {

bool IsLabel(const Op& op, LabelId label) {
  const std::optional<ExtensionOp> extension = op.As<ExtensionOp>();
  return extension && extension->guid == ExtensionOp::kGuid &&
         extension->kind == ExtensionOp::Kind::kLabel && extension->number == label;
}

// Appends `package` with `replacement` in place of `old`, which lies inside it.
Status AppendSpliced(PoolBytes& packages, const Package& package, Bytes old, Bytes replacement) {
  const Bytes before(package.body().data(), old.data());
  const Bytes after = package.body().subspan(before.size() + old.size());
  const size_t length = package.bytes().size() - old.size() + replacement.size();
  const HiiPackageHeader header{static_cast<uint32_t>(length), package.type()};
  for (const Bytes part : {BytesOf(header), before, replacement, after}) {
    TRY(packages.AppendAll(part));
  }
  return Status::kSuccess;
}

}  // namespace

Status FormLines::Add(Opcode opcode, Scope scope, Bytes operands, Bytes tail) {
  const OpcodeHeader header = OpcodeHeader::Make(opcode, operands.size() + tail.size(), scope);
  for (const Bytes part : {BytesOf(header), operands, tail}) TRY(bytes_.AppendAll(part));
  return Status::kSuccess;
}

std::optional<Bytes> FindPlace(Bytes opcodes, FormPlace place) {
  bool in_form = false;
  const uint8_t* start = nullptr;
  for (const Op op : Opcodes(opcodes)) {
    if (const std::optional<FormOp> form = op.As<FormOp>()) {
      in_form = form->id == place.form;
      start = nullptr;
    } else if (start && IsLabel(op, place.end_label)) {
      return Bytes(start, op.bytes().data());
    } else if (in_form && IsLabel(op, place.start_label)) {
      start = op.bytes().data() + op.bytes().size();
    }
  }
  return std::nullopt;
}

Status UpdateForm(HiiHandle handle, FormPlace place, const FormLines& lines) {
  const PoolBytes list = TRY(ExportPackageList(handle));
  // An update replaces all of a list's form packages, so the untouched ones go along.
  PoolBytes form_packages;
  bool found = false;
  for (const Package package : PackagesOfList(list)) {
    if (package.type() != HiiPackageType::kForms) continue;
    const std::optional<Bytes> old = found ? std::nullopt : FindPlace(package.body(), place);
    TRY(old ? AppendSpliced(form_packages, package, *old, lines.bytes())
            : form_packages.AppendAll(package.bytes()));
    found = found || old;
  }
  if (!found) return Status::kNotFound;
  return UpdatePackageList(handle, LoadRecord<HiiPackageListHeader>(list).guid, {form_packages});
}

}  // namespace qv::ifr
