// The Internal Forms Representation of UEFI 2.9, as far as our forms and their readers use it.
//
// An opcode is an OpcodeHeader followed by its operands. Each struct with a kOpcode holds the fixed
// operands of one opcode; a comment names what follows them.
#pragma once

#include "uefi/base.h"
#include "uefi/hii.h"

namespace qv::ifr {

using LabelId = uint16_t;

inline constexpr VarStoreId kNoVarstore = 0;

enum class Opcode : uint8_t {
  kForm = 0x01,
  kSubtitle = 0x02,
  kText = 0x03,
  kOneOf = 0x05,
  kCheckBox = 0x06,
  kNumeric = 0x07,
  kPassword = 0x08,
  kOneOfOption = 0x09,
  kSuppressIf = 0x0A,
  kAction = 0x0C,
  kFormSet = 0x0E,
  kRef = 0x0F,
  kQuestionEquals = 0x12,
  kAnd = 0x15,
  kOr = 0x16,
  kNot = 0x17,
  kGrayOutIf = 0x19,
  kDate = 0x1A,
  kTime = 0x1B,
  kString = 0x1C,
  kOrderedList = 0x23,
  kVarstore = 0x24,
  kEnd = 0x29,
  kLessThan = 0x33,
  kQuestionValue = 0x40,
  kUint16 = 0x43,
  kTrue = 0x46,
  kDefault = 0x5B,
  kDefaultStore = 0x5C,
  kGuid = 0x5F,
};

// An opcode that opens a scope owns the opcodes up to the matching kEnd.
enum class Scope : uint8_t { kNone = 0, kOpen = 0x80 };

struct OpcodeHeader {
  static constexpr uint8_t kLengthMask = 0x7F;

  static constexpr OpcodeHeader Make(Opcode opcode, size_t operand_size, Scope scope) {
    const size_t length = sizeof(OpcodeHeader) + operand_size;
    return {opcode, static_cast<uint8_t>(length | static_cast<uint8_t>(scope))};
  }
  // Of the whole opcode, this header included.
  constexpr size_t length() const { return length_and_scope & kLengthMask; }

  Opcode opcode;
  uint8_t length_and_scope;
};

struct [[gnu::packed]] Question {
  static constexpr uint8_t kCallback = 0x04;
  static constexpr uint8_t kResetRequired = 0x10;

  StringId prompt;
  StringId help;
  QuestionId id;
  VarStoreId varstore;
  uint16_t offset;
  uint8_t flags;
};
static_assert(sizeof(Question) == 11);

// Marks a form set as part of the machine's setup.
inline constexpr Guid kPlatformSetupClassGuid = "93039971-8545-4B04-B45E-32EB8326040E"_guid;

// Followed by `class_count` GUIDs.
struct [[gnu::packed]] FormSetOp {
  static constexpr Opcode kOpcode = Opcode::kFormSet;
  Guid guid;
  StringId title;
  StringId help;
  uint8_t class_count;
};

struct [[gnu::packed]] DefaultStoreOp {
  static constexpr Opcode kOpcode = Opcode::kDefaultStore;
  static constexpr uint16_t kStandard = 0;
  static constexpr uint16_t kManufacturing = 1;
  StringId name;
  uint16_t id;
};

// Followed by the name in ASCII, with its terminator.
struct [[gnu::packed]] VarstoreOp {
  static constexpr Opcode kOpcode = Opcode::kVarstore;
  Guid vendor;
  VarStoreId id;
  uint16_t size;
};

struct [[gnu::packed]] FormOp {
  static constexpr Opcode kOpcode = Opcode::kForm;
  FormId id;
  StringId title;
};

struct [[gnu::packed]] SubtitleOp {
  static constexpr Opcode kOpcode = Opcode::kSubtitle;
  StringId prompt;
  StringId help;
  uint8_t flags;
};

struct [[gnu::packed]] TextOp {
  static constexpr Opcode kOpcode = Opcode::kText;
  StringId prompt;
  StringId help;
  StringId value;
};

struct [[gnu::packed]] RefOp {
  static constexpr Opcode kOpcode = Opcode::kRef;
  Question question;
  FormId form;
};

// The long form of RefOp, which leads into another form set.
struct [[gnu::packed]] FormSetRefOp {
  static constexpr Opcode kOpcode = Opcode::kRef;
  Question question;
  FormId form;
  QuestionId target_question;
  Guid form_set;
};

struct [[gnu::packed]] ActionOp {
  static constexpr Opcode kOpcode = Opcode::kAction;
  Question question;
  StringId configuration;
};

struct [[gnu::packed]] CheckBoxOp {
  static constexpr Opcode kOpcode = Opcode::kCheckBox;
  static constexpr uint8_t kDefault = 0x01;
  Question question;
  uint8_t flags;
};

// Followed by the minimum, the maximum and the step, each as wide as the value.
template <Opcode kCode>
struct [[gnu::packed]] NumberOp {
  static constexpr Opcode kOpcode = kCode;
  static constexpr uint8_t kTypeMask = 0x03;  // IfrType::kUint8 to kUint64.
  static constexpr uint8_t kShowUnsignedDecimal = 0x10;
  Question question;
  uint8_t flags;
};
using OneOfOp = NumberOp<Opcode::kOneOf>;
using NumericOp = NumberOp<Opcode::kNumeric>;

struct [[gnu::packed]] OrderedListOp {
  static constexpr Opcode kOpcode = Opcode::kOrderedList;
  Question question;
  uint8_t max_containers;
  uint8_t flags;
};

template <Opcode kCode>
struct [[gnu::packed]] ClockOp {
  static constexpr Opcode kOpcode = kCode;
  static constexpr uint8_t kRealTimeClock = 0x10;  // The value lives in the clock, not a varstore.
  Question question;
  uint8_t flags;
};
using DateOp = ClockOp<Opcode::kDate>;
using TimeOp = ClockOp<Opcode::kTime>;

// Followed by the value.
struct [[gnu::packed]] OneOfOptionOp {
  static constexpr Opcode kOpcode = Opcode::kOneOfOption;
  static constexpr uint8_t kDefault = 0x10;
  StringId text;
  uint8_t flags;
  IfrType type;
};

// Followed by the value.
struct [[gnu::packed]] DefaultOp {
  static constexpr Opcode kOpcode = Opcode::kDefault;
  uint16_t store;
  IfrType type;
};

// The platform's extension opcodes that carry one number.
struct [[gnu::packed]] ExtensionOp {
  static constexpr Opcode kOpcode = Opcode::kGuid;
  static constexpr Guid kGuid = "0F0B1735-87A0-4193-B266-538C38AF48CE"_guid;
  enum class Kind : uint8_t { kLabel = 0, kClass = 3, kSubclass = 4 };

  Guid guid = kGuid;
  Kind kind;
  uint16_t number;
};

}  // namespace qv::ifr
