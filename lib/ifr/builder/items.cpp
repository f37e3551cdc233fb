#include "lib/ifr/builder/items.h"

#include <stdexcept>

namespace qv::ifr {
namespace {

IfrType TypeOf(const Field& field) {
  if (!std::has_single_bit(field.width()) || field.width() > sizeof(uint64_t)) {
    throw std::logic_error("a number's field must be 1, 2, 4 or 8 bytes wide");
  }
  return static_cast<IfrType>(std::countr_zero(field.width()));
}

ByteVector Encode(const Field& field, std::initializer_list<uint64_t> values) {
  ByteVector bytes;
  for (const uint64_t& value : values) {
    const Bytes low = BytesOf(value).first(field.width());
    bytes.insert(bytes.end(), low.begin(), low.end());
  }
  return bytes;
}

template <class Operands>
void BeginNumber(Writer& writer, Question question, const Field& field, Range range) {
  const uint8_t flags = static_cast<uint8_t>(TypeOf(field)) | Operands::kShowUnsignedDecimal;
  writer.Put(Operands{question, flags}, Scope::kOpen,
             Encode(field, {range.minimum, range.maximum, range.step}));
}

Range RangeOf(const Options& options) {
  Range range{.minimum = UINT64_MAX, .maximum = 0, .step = 0};
  for (const Option& option : options) {
    range.minimum = std::min(range.minimum, option.value.number);
    range.maximum = std::max(range.maximum, option.value.number);
  }
  return range;
}

template <class Operands>
Item Plain(Operands operands) {
  return {[=](Writer& writer) { writer.Put(operands); }};
}

// A question without a field, whose operands after the header are `rest`.
template <class Operands, class... Rest>
QuestionItem Unbound(Caption caption, Rest... rest) {
  return {caption, std::nullopt, [=](Writer& writer, Question question, std::optional<Value>) {
            writer.Put(Operands{question, rest...}, Scope::kOpen);
          }};
}

Item Conditional(Opcode opcode, const Condition& condition, const Items& items) {
  return {[=](Writer& writer) {
    writer.Put(opcode, Scope::kOpen);
    condition.Write(writer);
    Group(items).write(writer);
    writer.End();
  }};
}

}  // namespace

QuestionItem::QuestionItem(Caption caption, std::optional<Field> field, WriteBody write_body)
    : header_{.prompt = caption.prompt, .help = caption.help},
      field_(std::move(field)),
      write_body_(std::move(write_body)) {}

QuestionItem QuestionItem::Default(Value value) && {
  default_ = value;
  return *this;
}

QuestionItem QuestionItem::Id(QuestionId id) && {
  header_.id = id;
  return *this;
}

QuestionItem QuestionItem::Interactive(QuestionId id) && {
  header_.flags |= Question::kCallback;
  return std::move(*this).Id(id);
}

QuestionItem::operator Item() const {
  return {[*this](Writer& writer) {
    write_body_(writer, writer.Register(header_, field_), default_);
    writer.End();
  }};
}

Item Subtitle(StringId text) { return Plain(SubtitleOp{.prompt = text}); }

Item TextLine(Caption caption, StringId value) {
  return Plain(TextOp{caption.prompt, caption.help, value});
}

Item Label(LabelId label) {
  return Plain(ExtensionOp{.kind = ExtensionOp::Kind::kLabel, .number = label});
}

QuestionItem Link(Caption caption, FormId form) { return Unbound<RefOp>(caption, form); }

QuestionItem Action(Caption caption, QuestionId id) {
  return Unbound<ActionOp>(caption).Interactive(id);
}

QuestionItem ClockDate(Caption caption) { return Unbound<DateOp>(caption, DateOp::kRealTimeClock); }
QuestionItem ClockTime(Caption caption) { return Unbound<TimeOp>(caption, TimeOp::kRealTimeClock); }

QuestionItem CheckBox(const Field& field, Caption caption) {
  if (field.width() != sizeof(Boolean)) throw std::logic_error("a check box edits one byte");
  return {caption, field, [](Writer& writer, Question question, std::optional<Value> initial) {
            const uint8_t flags = initial && initial->number ? CheckBoxOp::kDefault : 0;
            writer.Put(CheckBoxOp{question, flags}, Scope::kOpen);
          }};
}

QuestionItem OneOf(const Field& field, Caption caption, const Options& options) {
  return {caption, field, [=](Writer& writer, Question question, std::optional<Value> initial) {
            BeginNumber<OneOfOp>(writer, question, field, RangeOf(options));
            for (const auto& [value, text] : options) {
              const bool is_default = initial && initial->number == value.number;
              const uint8_t flags = is_default ? OneOfOptionOp::kDefault : 0;
              writer.Put(OneOfOptionOp{text, flags, TypeOf(field)}, Scope::kNone,
                         Encode(field, {value.number}));
            }
          }};
}

QuestionItem Number(const Field& field, Caption caption, Range range) {
  return {caption, field, [=](Writer& writer, Question question, std::optional<Value> initial) {
            BeginNumber<NumericOp>(writer, question, field, range);
            if (!initial) return;
            writer.Put(DefaultOp{DefaultStoreOp::kStandard, TypeOf(field)}, Scope::kNone,
                       Encode(field, {initial->number}));
          }};
}

Item Hidden(const Field& field) {
  Items numbers;
  for (size_t offset = 0; offset < field.width();) {
    const size_t width = std::bit_floor(std::min(field.width() - offset, sizeof(uint64_t)));
    numbers.push_back(Number(field.Part(offset, width), kNoString, {0, UINT64_MAX}));
    offset += width;
  }
  return HideIf(Always(), numbers);
}

Item Group(const Items& items) {
  return {[=](Writer& writer) {
    for (const Item& item : items) item.write(writer);
  }};
}

Item Repeat(size_t count, const std::function<Item(size_t)>& make) {
  Items items;
  for (size_t i = 0; i < count; ++i) items.push_back(make(i));
  return Group(items);
}

Item HideIf(const Condition& condition, const Items& items) {
  return Conditional(Opcode::kSuppressIf, condition, items);
}

Item GreyIf(const Condition& condition, const Items& items) {
  return Conditional(Opcode::kGrayOutIf, condition, items);
}

Item OnlyWhen(bool included, const Items& items) { return Group(included ? items : Items()); }

}  // namespace qv::ifr
