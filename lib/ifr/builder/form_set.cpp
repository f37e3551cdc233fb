#include "lib/ifr/builder/form_set.h"

namespace qv::ifr {
namespace {

Writer WriteForms(const FormSet& form_set) {
  Writer writer;
  for (const auto& [id, field] : form_set.numbered_varstores) {
    writer.DeclareWithId(field.store(), id);
  }
  for (const Form& form : form_set.forms) {
    writer.Put(FormOp{form.id, form.title}, Scope::kOpen);
    Group(form.items).write(writer);
    if (&form == &form_set.forms.back()) {
      while (const auto tested = writer.FirstUnboundReference()) Hidden(*tested).write(writer);
    }
    writer.End();
  }
  for (const Field& field : form_set.other_varstores) writer.Declare(field.store());
  writer.ResolveReferences();
  return writer;
}

void WriteDeclarations(const FormSet& form_set, const Writer& forms, OpcodeStream& stream) {
  stream.Put(ExtensionOp{.kind = ExtensionOp::Kind::kClass, .number = form_set.setup_class});
  stream.Put(ExtensionOp{.kind = ExtensionOp::Kind::kSubclass, .number = 0});
  stream.Put(DefaultStoreOp{.id = DefaultStoreOp::kStandard});
  stream.Put(DefaultStoreOp{.id = DefaultStoreOp::kManufacturing});
  for (const auto& [id, store] : forms.varstores()) {
    ByteVector ascii_name(store.name.begin(), store.name.end());
    ascii_name.push_back(0);
    stream.Put(VarstoreOp{store.vendor, id, static_cast<uint16_t>(store.size)}, Scope::kNone,
               ascii_name);
  }
}

}  // namespace

ByteVector BuildFormPackage(const FormSet& form_set) {
  const Writer forms = WriteForms(form_set);

  OpcodeStream package{ByteVector(sizeof(HiiPackageHeader))};
  package.Put(FormSetOp{form_set.guid, form_set.caption.prompt, form_set.caption.help, 1},
              Scope::kOpen, BytesOf(kPlatformSetupClassGuid));
  WriteDeclarations(form_set, forms, package);
  package.bytes.insert(package.bytes.end(), forms.bytes.begin(), forms.bytes.end());
  package.End();

  const HiiPackageHeader header{static_cast<uint32_t>(package.bytes.size()),
                                HiiPackageType::kForms};
  std::ranges::copy(BytesOf(header), package.bytes.begin());
  return package.bytes;
}

std::string ArrayInitialiser(Bytes bytes) {
  constexpr size_t kBytesPerLine = 24;
  std::string text = "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    text += (i % kBytesPerLine == 0 ? "\n" : "") + std::to_string(bytes[i]) + ",";
  }
  return text + "\n}";
}

}  // namespace qv::ifr
