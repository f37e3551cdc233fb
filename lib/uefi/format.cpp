#include "lib/uefi/format.h"

namespace qv {
namespace {

constexpr Text kLowerDigits = u"0123456789abcdef";
constexpr Text kUpperDigits = u"0123456789ABCDEF";
constexpr size_t kMaxWidth = 999;

struct Field {
  bool left_aligned = false;
  bool zero_padded = false;
  size_t width = 0;
  char16_t conversion = 0;
};

bool TakePrefix(Text& text, char16_t character) {
  if (!text.starts_with(character)) return false;
  text.remove_prefix(1);
  return true;
}

// Takes what follows a percent sign off the front of `format`.
Field TakeField(Text& format) {
  Field field;
  field.left_aligned = TakePrefix(format, u'-');
  field.zero_padded = TakePrefix(format, u'0');
  for (; !format.empty() && IsDigit(format.front()); format.remove_prefix(1)) {
    field.width = std::min(field.width * 10 + (format.front() - u'0'), kMaxWidth);
  }
  if (!format.empty()) {
    field.conversion = format.front();
    format.remove_prefix(1);
  }
  return field;
}

// Counts every character and stores those that fit.
class Printer {
 public:
  explicit Printer(std::span<char16_t> output) : output_(output) {}

  size_t length() const { return length_; }

  void Put(char16_t character) {
    if (length_ < output_.size()) output_[length_] = character;
    ++length_;
  }

  void PutArgument(const Field& field, const FormatArgument& argument) {
    using Kind = FormatArgument::Kind;
    switch (argument.kind) {
      case Kind::kText:
        return PutPadded(field, argument.text);
      case Kind::kAscii:
        return PutPadded(field, argument.ascii);
      case Kind::kGuid:
        return PutGuid(field, argument.guid);
      case Kind::kUnsigned:
        return PutNumber(field, argument.number, false);
      case Kind::kSigned:
        return PutNumber(field, argument.number, static_cast<int64_t>(argument.number) < 0);
    }
  }

 private:
  template <class Character>
  void PutPadded(const Field& field, std::basic_string_view<Character> text) {
    const size_t end = length_ + field.width;
    while (!field.left_aligned && length_ + text.size() < end) Put(field.zero_padded ? u'0' : u' ');
    for (const Character character : text) {
      Put(static_cast<std::make_unsigned_t<Character>>(character));
    }
    while (length_ < end) Put(u' ');
  }

  void PutNumber(Field field, uint64_t number, bool negative) {
    if (field.conversion == u'c') {
      const auto character = static_cast<char16_t>(number);
      return PutPadded(field, Text(&character, 1));
    }
    const Text digits = field.conversion == u'X' ? kUpperDigits : kLowerDigits;
    const unsigned base = ToUpper(field.conversion) == u'X' ? 16 : 10;
    std::array<char16_t, sizeof "-18446744073709551615"> buffer;
    auto* first = buffer.end();
    uint64_t magnitude = negative ? 0 - number : number;
    do {
      *--first = digits[magnitude % base];
      magnitude /= base;
    } while (magnitude != 0);

    if (negative && field.zero_padded && field.width > 0) {
      Put(u'-');
      --field.width;
    } else if (negative) {
      *--first = u'-';
    }
    PutPadded(field, Text(first, buffer.end() - first));
  }

  void PutGuid(const Field& field, const Guid& guid) {
    std::array<char16_t, Guid::kTextLength> text;
    text.fill(u'-');
    for (size_t i = 0; i < guid.bytes.size(); ++i) {
      text[Guid::kTextOffsets[i]] = kUpperDigits[guid.bytes[i] >> 4];
      text[Guid::kTextOffsets[i] + 1] = kUpperDigits[guid.bytes[i] & 0xF];
    }
    PutPadded(field, Text(text.data(), text.size()));
  }

  std::span<char16_t> output_;
  size_t length_ = 0;
};

}  // namespace

size_t FormatInto(std::span<char16_t> output, Text format, FormatArguments arguments) {
  Printer printer(output);
  const FormatArgument* next = arguments.begin();
  while (!format.empty()) {
    if (!TakePrefix(format, u'%')) {
      printer.Put(format.front());
      format.remove_prefix(1);
      continue;
    }
    const Field field = TakeField(format);
    if (field.conversion == u'%') {
      printer.Put(u'%');
    } else if (field.conversion != 0 && next != arguments.end()) {
      printer.PutArgument(field, *next++);
    }
  }
  return printer.length();
}

Status AppendFormatted(PoolText& text, Text format, FormatArguments arguments) {
  const size_t length = FormatInto({}, format, arguments);
  FormatInto(TRY(text.Extend(length)), format, arguments);
  return Status::kSuccess;
}

Result<PoolText> FormatPooled(Text format, FormatArguments arguments) {
  PoolText text;
  TRY(AppendFormatted(text, format, arguments));
  return text;
}

}  // namespace qv
