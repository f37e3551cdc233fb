// Another driver's forms: searched for varstores and defaults, and given new lines. Each piece of
// the input is the opcodes of one form package.
#include "lib/ifr/form_sets.h"
#include "lib/ifr/form_update.h"
#include "lib/ifr/opcodes.h"
#include "tests/fuzz/harness.h"

namespace qv::fuzz {
namespace {

using namespace ifr;

constexpr FormPlace kPlace{.form = 1, .start_label = 0x10, .end_label = 0xFFFF};

template <class Operands>
Blob Encode(const Operands& operands, const Blob& tail = {}) {
  const auto header =
      OpcodeHeader::Make(Operands::kOpcode, sizeof operands + tail.size(), Scope::kNone);
  return Join({BlobOf(header), BlobOf(operands), tail});
}

Blob Label(LabelId number) {
  return Encode(ExtensionOp{ExtensionOp::kGuid, ExtensionOp::Kind::kLabel, number});
}

Blob FormSet(std::initializer_list<Blob> opcodes) {
  return Join({Hex("0E 97"), Blob(21), Encode(VarstoreOp{.id = 1, .size = 16}, Ascii({"Setup", 6})),
               Encode(FormOp{.id = kPlace.form}), Join(opcodes), Hex("29 02")});
}

Question At(uint16_t offset) { return {.varstore = 1, .offset = offset}; }

void ReadVarstores() {
  Result<VarstoreList> varstores = CollectFormSets();
  Check(!varstores.IsError(), "bad forms are not a lack of memory");
  for (const Varstore& varstore : *varstores) {
    Check(FindVarstore(*varstores, varstore.name, varstore.vendor) == &varstore,
          "a varstore is listed once");
  }
}

// A link or an action keeps no value, so the defaults in its scope are no values either: not even
// of a number before it that has none.
void CheckValuelessQuestionsAddNoDefaults(Bytes form_set, const VarstoreList& before) {
  size_t walked = 0;
  for (const Op op : Opcodes(form_set)) walked += op.bytes().size();
  if (walked != form_set.size()) return;  // More bytes could finish an opcode that is cut off.
  const Blob default_value = Encode(DefaultOp{.type = IfrType::kUint64}, Blob(8, 0xFF));
  const Blob longer = Join({Copy(form_set), Encode(NumericOp{At(2)}), Encode(RefOp{At(0)}),
                            default_value, Encode(ActionOp{At(1)}), default_value});
  VarstoreList after;
  Ignore(MergeVarstores(longer, after));
  Check(std::ranges::equal(before, after,
                           [](const Varstore& a, const Varstore& b) {
                             return std::ranges::equal(a.defaults, b.defaults);
                           }),
        "a question without a value adds no default");
}

void AddLines(const Hii& hii, HiiHandle handle) {
  FormLines lines;
  Ignore(lines.AddSubtitle(0x1234));
  const Blob before = hii.Forms(handle);
  if (UpdateForm(handle, kPlace, lines).IsError()) {
    return Check(hii.Forms(handle) == before, "a failed update changes nothing");
  }
  const Blob after = hii.Forms(handle);
  Check(Contains(after, lines.bytes()), "the lines are in the form");
  Check(!UpdateForm(handle, kPlace, lines).IsError() && hii.Forms(handle) == after,
        "an update can be repeated");
}

}  // namespace

Corpus Seeds() {
  const Blob questions = FormSet({
      Encode(CheckBoxOp{At(0), CheckBoxOp::kDefault}),
      Encode(OneOfOp{At(1)}),
      Encode(OneOfOptionOp{.flags = OneOfOptionOp::kDefault, .type = IfrType::kUint8}, {7}),
      Encode(NumericOp{At(8), 3}),
      Encode(DefaultOp{.type = IfrType::kUint64}, Hex("0102030405060708")),
      Encode(OrderedListOp{At(12), 2}),
      Encode(OneOfOptionOp{.type = IfrType::kUint16}, {1, 0}),
      Encode(OneOfOptionOp{.type = IfrType::kUint16}, {2, 0}),
  });
  const Blob labels =
      FormSet({Label(kPlace.start_label), Encode(TextOp{}), Label(kPlace.end_label)});
  return {{"questions", questions},
          {"labels", labels},
          {"two-form-sets", Pieces({questions, labels})},
          {"package-list", Join({BlobOf(HiiPackageListHeader{.length = 0x200}),
                                 fake::Package(HiiPackageType::kForms, questions)})}};
}

void Run(Firmware& firmware, const Blob& input) {
  // The database refuses malformed packages, so the walk over those gets the bytes directly.
  VarstoreList varstores;
  const Bytes form_set = FindFormSet(PackagesOfList(input));
  Ignore(MergeVarstores(form_set, varstores));
  CheckValuelessQuestionsAddNoDefaults(form_set, varstores);

  PackageList all;
  for (const Blob& opcodes : Split(input)) {
    all.packages.push_back(fake::Package(HiiPackageType::kForms, opcodes));
    firmware.hii.Add({.packages = {all.packages.back()}});
  }
  const HiiHandle handle = firmware.hii.Add(all);
  ReadVarstores();
  AddLines(firmware.hii, handle);
}

}  // namespace qv::fuzz
