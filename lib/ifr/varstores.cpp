#include "lib/ifr/varstores.h"

#include "lib/ifr/opcodes.h"
#include "lib/uefi/availability.h"
#include "lib/uefi/variables.h"

namespace qv::ifr {
namespace {

size_t IntegerWidth(IfrType type) {
  return type <= IfrType::kUint64 ? size_t{1} << static_cast<size_t>(type) : 1;
}

// The value of an option or a default, without whatever pads the opcode behind it.
uint64_t NormalisedValue(IfrType type, Bytes value) {
  constexpr size_t kTimeWidth = 3;
  constexpr size_t kDateWidth = 4;
  size_t width = value.size();
  if (type <= IfrType::kBoolean) width = IntegerWidth(type);
  if (type == IfrType::kTime) width = kTimeWidth;
  if (type == IfrType::kDate) width = kDateWidth;
  return LoadRecord<uint64_t>(value.first(std::min(width, value.size())));
}

template <class Operands>
Result<Operands> OperandsOf(const Op& op) {
  const std::optional<Operands> operands = op.As<Operands>();
  if (!operands) return Status::kInvalidParameter;
  return *operands;
}

// Gathers the varstores of one form set, opcode by opcode.
class DefaultsReader {
 public:
  struct Declaration {
    VarStoreId id;
    Varstore varstore;
  };

  Status ParseFormSetIfr(Bytes form_set) {
    for (const Op op : Opcodes(form_set)) TRY(Visit(op));
    return Status::kSuccess;
  }

  std::span<Declaration> declarations() { return declarations_; }

 private:
  // Where the values in the scope of the current question go.
  struct Target {
    // Nothing when the question has no known varstore, or keeps no value in one.
    std::optional<MutableBytes> defaults;
    size_t offset = 0;
    size_t width = 0;  // Zero for an ordered list, whose options bring their own.
    size_t elements_written = 0;
  };

  Status Visit(const Op& op) {
    switch (op.code()) {
      case Opcode::kVarstore:
        return Declare(op);
      case Opcode::kOneOf:
        return BeginNumber<OneOfOp>(op);
      case Opcode::kNumeric:
        return BeginNumber<NumericOp>(op);
      case Opcode::kCheckBox:
        return BeginCheckBox(op);
      case Opcode::kOrderedList:
        Begin(TRY(OperandsOf<OrderedListOp>(op)).question, 0);
        return Status::kSuccess;
      case Opcode::kOneOfOption:
        return ApplyOption(op);
      case Opcode::kDefault:
        return ApplyDefault(op);
      case Opcode::kDate:
      case Opcode::kTime:
        target_.reset();
        return Status::kSuccess;
      case Opcode::kString:
      case Opcode::kPassword:
      case Opcode::kAction:
      case Opcode::kRef:
        // These keep no value that is read here. A default in their scope is still theirs, and
        // goes nowhere rather than onto the question before.
        target_ = Target{};
        return Status::kSuccess;
      default:
        return Status::kSuccess;
    }
  }

  Status Declare(const Op& op) {
    const VarstoreOp operands = TRY(OperandsOf<VarstoreOp>(op));
    const Bytes tail = op.After<VarstoreOp>();
    const Bytes ascii_name(tail.begin(), std::ranges::find(tail, 0));
    Varstore varstore{.vendor = operands.vendor};
    std::ranges::copy(ascii_name, TRY(varstore.name.Extend(ascii_name.size())).begin());
    TRY(varstore.defaults.Resize(operands.size));
    return declarations_.Append({operands.id, std::move(varstore)});
  }

  void Begin(Question question, size_t width) {
    target_ = Target{.offset = question.offset, .width = width};
    if (question.varstore == kNoVarstore) return;
    for (Declaration& declaration : declarations_) {
      if (declaration.id != question.varstore) continue;
      target_->defaults = declaration.varstore.defaults;
      return;
    }
  }

  template <class Operands>
  Status BeginNumber(const Op& op) {
    const Operands number = TRY(OperandsOf<Operands>(op));
    Begin(number.question, IntegerWidth(static_cast<IfrType>(number.flags & Operands::kTypeMask)));
    return Status::kSuccess;
  }

  Status BeginCheckBox(const Op& op) {
    const CheckBoxOp box = TRY(OperandsOf<CheckBoxOp>(op));
    Begin(box.question, sizeof(Boolean));
    if (box.flags == CheckBoxOp::kDefault) Write(1, target_->offset, target_->width);
    return Status::kSuccess;
  }

  Status ApplyOption(const Op& op) {
    const OneOfOptionOp option = TRY(OperandsOf<OneOfOptionOp>(op));
    if (!target_ || !target_->defaults) return Status::kInvalidParameter;
    const uint64_t value = NormalisedValue(option.type, op.After<OneOfOptionOp>());
    if (target_->width == 0) {
      const size_t width = IntegerWidth(option.type);
      Write(value, target_->offset + width * target_->elements_written++, width);
    } else if (option.flags & OneOfOptionOp::kDefault) {
      Write(value, target_->offset, target_->width);
    }
    return Status::kSuccess;
  }

  Status ApplyDefault(const Op& op) {
    const DefaultOp operands = TRY(OperandsOf<DefaultOp>(op));
    if (!target_) return Status::kInvalidParameter;
    Write(NormalisedValue(operands.type, op.After<DefaultOp>()), target_->offset, target_->width);
    return Status::kSuccess;
  }

  // A value that does not lie wholly inside the varstore is dropped.
  void Write(uint64_t value, size_t offset, size_t width) {
    if (!target_->defaults || offset + width > target_->defaults->size()) return;
    CopyMemBounded(target_->defaults->subspan(offset, width), BytesOf(value));
  }

  PoolVector<Declaration> declarations_;
  std::optional<Target> target_;
};

Status Merge(Varstore varstore, VarstoreList& list) {
  Varstore* listed = FindVarstore(list, varstore.name, varstore.vendor);
  if (!listed) return list.Append(std::move(varstore));
  for (size_t i = 0; i < std::min(listed->size(), varstore.size()); ++i) {
    if (varstore.defaults[i] != 0) listed->defaults[i] = varstore.defaults[i];
  }
  return Status::kSuccess;
}

}  // namespace

Result<PoolBytes> StoredValueOf(const Varstore& varstore) {
  std::optional<PoolBytes> value = TRY(IfPresent(GetVariableSized(varstore.name, varstore.vendor)));
  if (!value) return PoolBytes::CopyOf(varstore.defaults);
  TRY(value->Resize(varstore.size()));
  return *std::move(value);
}

Varstore* FindVarstore(VarstoreList& list, Text name, const Guid& vendor) {
  for (Varstore& varstore : list) {
    if (varstore.name.view() == name && varstore.vendor == vendor) return &varstore;
  }
  return nullptr;
}

Status MergeVarstores(Bytes form_set, VarstoreList& list) {
  DefaultsReader reader;
  const Status walk = reader.ParseFormSetIfr(form_set);
  for (auto& declaration : reader.declarations()) TRY(Merge(std::move(declaration.varstore), list));
  return walk;
}

}  // namespace qv::ifr
