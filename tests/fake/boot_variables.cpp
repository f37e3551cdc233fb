#include "tests/fake/boot_variables.h"

#include <cstdio>

#include "tests/fake/variables.h"

namespace qv::fake {
namespace {

const Blob kTag = {'I', 'S', 'V', 'Q'};

std::u16string NumberedName(int digits, uint16_t number) {
  char name[sizeof "Boot00000000"];
  return {name, name + std::snprintf(name, sizeof name, "Boot%0*X", digits, number)};
}

std::optional<StoredOption> Decode(const Blob& body) {
  return body.empty() ? std::nullopt : std::optional(StoredOption::From(body));
}

void PrintHex(const Blob& bytes, std::ostream& out) {
  for (const uint8_t byte : bytes)
    out << "0123456789ABCDEF"[byte >> 4] << "0123456789ABCDEF"[byte & 15];
}

}  // namespace

StoredOption StoredOption::From(const Blob& body) {
  StoredOption option{.attributes = RecordIn<uint32_t>(body)};
  size_t offset = 6;
  while (const auto character = RecordIn<char16_t>(body, offset)) {
    option.description += character;
    offset += sizeof character;
  }
  const auto path = body.begin() + offset + sizeof(char16_t);
  const auto data = path + RecordIn<uint16_t>(body, 4);
  auto end = body.end();
  if (end - data >= 8 && std::equal(kTag.rbegin(), kTag.rend(), body.rbegin())) {
    end -= 8;
    option.flags = RecordIn<uint32_t>(body, body.size() - 8);
  }
  option.path.assign(path, data);
  option.optional_data.assign(data, end);
  return option;
}

Blob StoredOption::Body() const {
  return Join({BlobOf(attributes), BlobOf(static_cast<uint16_t>(path.size())), Utf16Z(description),
               path, optional_data, flags ? Join({BlobOf(*flags), kTag}) : Blob()});
}

void PrintTo(const StoredOption& option, std::ostream* out) {
  *out << '"' << ToString(option.description) << "\" attributes " << option.attributes << " path ";
  PrintHex(option.path, *out);
  *out << " data ";
  PrintHex(option.optional_data, *out);
  if (option.flags) *out << " flags 0x" << std::hex << *option.flags << std::dec;
}

StoredOption AutoCreated(std::u16string description, Blob path, uint32_t flags) {
  return {std::move(description), std::move(path), Hex("4EAC0881 119F 594D 850E E21A522C59B2"),
          flags};
}

std::u16string BootName(uint16_t number) { return NumberedName(4, number); }

std::u16string BootBackupName(uint16_t number) { return NumberedName(8, number); }

void ListBootOption(uint16_t number, const StoredOption& option) {
  SetBootOption(number, option);
  Numbers order = BootOrder();
  order.push_back(number);
  SetBootOrder(order);
}

void SetBootOption(uint16_t number, const StoredOption& option) {
  Variables::Get().Set(BootName(number), kGlobalVariableGuid, option.Body());
}

void SetBootBackup(uint16_t number, const StoredOption& option) {
  Variables::Get().Set(BootBackupName(number), kSettingsVariableGuid, option.Body());
}

void SetBootOrder(const Numbers& order) {
  Variables::Get().Set(u"BootOrder", kGlobalVariableGuid,
                       BlobAt(order.data(), std::span(order).size_bytes()));
}

std::optional<StoredOption> BootOption(uint16_t number) {
  return Decode(Variables::Get().Data(BootName(number), kGlobalVariableGuid));
}

std::optional<StoredOption> BootBackup(uint16_t number) {
  return Decode(Variables::Get().Data(BootBackupName(number), kSettingsVariableGuid));
}

Numbers BootOrder() {
  const Blob bytes = Variables::Get().Data(u"BootOrder", kGlobalVariableGuid);
  Numbers order;
  for (size_t offset = 0; offset < bytes.size(); offset += sizeof(uint16_t)) {
    order.push_back(RecordIn<uint16_t>(bytes, offset));
  }
  return order;
}

std::vector<StoredOption> ListedBootOptions() {
  std::vector<StoredOption> options;
  for (const uint16_t number : BootOrder()) {
    if (const std::optional<StoredOption> option = BootOption(number)) options.push_back(*option);
  }
  return options;
}

BootOrderRecord OrderOf(const Numbers& options) {
  BootOrderRecord record{.list_enabled = true};
  for (const uint16_t number : options) {
    const size_t slot = record.count++;
    record.option[slot] = number;
    record.position[slot] = slot + 1;
    record.enabled[slot] = true;
  }
  return record;
}

Numbers OptionsIn(const BootOrderRecord& record) {
  Numbers options(record.count);
  for (size_t slot = 0; slot < options.size(); ++slot) options[slot] = record.option[slot];
  return options;
}

}  // namespace qv::fake
