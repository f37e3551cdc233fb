#include "lib/boot-manager/option_variables.h"

#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/format.h"
#include "lib/uefi/phase.h"
#include "lib/uefi/variables.h"

namespace qv {
namespace {

CText OrderName(OptionType type) {
  return type == OptionType::kBoot ? u"BootOrder" : u"DriverOrder";
}

OptionName LoadOptionName(OptionType type, OptionNumber number) {
  return Format<kLongestOptionName>(type == OptionType::kBoot ? u"Boot%04X" : u"Driver%04X",
                                    number);
}

Result<LoadOptionRecord> ReadOption(CText name, const Guid& vendor, OptionNumber number) {
  const PoolBytes body = TRY(GetVariableSized(name, vendor));
  LoadOptionRecord option = TRY(ParseLoadOption(body));
  option.number = number;
  return option;
}

Status WriteOptionBody(OptionType type, OptionNumber number, Bytes body) {
  return WriteVariable(LoadOptionName(type, number), kGlobalVariableGuid, kPersistent, body);
}

// What proves that there is no option: the store has no such variable, or it is malformed.
Result<std::optional<LoadOptionRecord>> IfStored(Result<LoadOptionRecord> option) {
  if (option.status() == Status::kInvalidParameter) return std::optional<LoadOptionRecord>();
  return IfPresent(std::move(option));
}

enum class OnGone { kUnlist, kPassOver };

// 10 for "Boot0000000A". The digits are upper case, as BackupName writes them.
std::optional<OptionNumber> BackupNumberOf(Text name) {
  constexpr Text kPrefix = u"Boot";
  if (name.size() != kPrefix.size() + 8 || !name.starts_with(kPrefix)) return std::nullopt;
  uint32_t value = 0;
  for (const char16_t digit : name.substr(kPrefix.size())) {
    if (digit != ToUpper(digit) || !HexDigitValue(digit)) return std::nullopt;
    value = value * 16 + *HexDigitValue(digit);
  }
  if (value > UINT16_MAX) return std::nullopt;
  return static_cast<OptionNumber>(value);
}

// The numbers of the backups in the store. The store must not change while they are gathered.
Result<OptionOrder> FindBackupNumbers() {
  OptionOrder numbers;
  // Zeroed: the walk starts with an empty name.
  PoolVector<char16_t> name = TRY(PoolVector<char16_t>::Allocate(kLongestOptionName + 1));
  Guid vendor{};
  for (;;) {
    size_t size = name.size() * sizeof(char16_t);
    const Status status = phase::GetNextVariableName(&size, name.data(), &vendor);
    if (status == Status::kNotFound) return numbers;
    if (status == Status::kBufferTooSmall) {
      TRY(name.Resize(size / sizeof(char16_t) + 1));
      continue;
    }
    TRY(status);
    const Text found(name.data(), std::find(name.begin(), name.end(), u'\0') - name.begin());
    const std::optional<OptionNumber> number = BackupNumberOf(found);
    if (number && vendor == kSettingsVariableGuid) TRY(numbers.Append(*number));
  }
}

// An entry whose option is gone leaves BootOrder, and the stored UEFI order, in one write for all:
// an OS may have listed thousands.
Result<ListedOptions> ReadOptionsOfBootOrder(OnGone on_gone) {
  OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  ListedOptions listed;
  OptionOrder gone;
  size_t kept = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const OptionNumber number = order[i];
    Result<LoadOptionRecord> read = ReadBootOptionByNumber(number);
    const Status status = read.status();
    if (read) {
      TRY(listed.readable.Append(*std::move(read)));
    } else if (status == Status::kOutOfResources) {
      return status;
    } else if (status != Status::kNotFound && status != Status::kInvalidParameter) {
      TRY(listed.unreadable.Append(number));
    } else if (on_gone == OnGone::kUnlist) {
      TRY(gone.Append(number));
      continue;
    }
    order[kept++] = number;
  }
  if (!gone.empty()) {
    order.Truncate(kept);
    Ignore(WriteOrderVariable(OptionType::kBoot, order));
    RemoveFromStoredOrder(OptionKind::kUefi, gone);
  }
  return listed;
}

}  // namespace

OptionName BootOptionName(OptionNumber number) { return LoadOptionName(OptionType::kBoot, number); }

OptionName BackupName(OptionNumber number) {
  return Format<kLongestOptionName>(u"Boot%08X", number);
}

Result<LoadOptionRecord> ReadLoadOption(OptionType type, OptionNumber number) {
  LoadOptionRecord option =
      TRY(ReadOption(LoadOptionName(type, number), kGlobalVariableGuid, number));
  option.type = type;
  return option;
}

Result<LoadOptionRecord> ReadBootOptionByNumber(OptionNumber number) {
  return ReadLoadOption(OptionType::kBoot, number);
}

Result<std::optional<LoadOptionRecord>> ReadOptionIfAny(OptionNumber number) {
  return IfStored(ReadBootOptionByNumber(number));
}

bool BootOptionExists(OptionNumber number) {
  return ReadVariable(BootOptionName(number), kGlobalVariableGuid, {}).status() !=
         Status::kNotFound;
}

Result<std::optional<LoadOptionRecord>> ReadOptionIfReadable(OptionNumber number) {
  return IfAvailable(ReadBootOptionByNumber(number));
}

Result<ListedOptions> ReadListedOptions() { return ReadOptionsOfBootOrder(OnGone::kUnlist); }

Result<LoadOptions> ReadAllLoadOptions() { return std::move(TRY(ReadListedOptions()).readable); }

Result<LoadOptions> ReadReadableLoadOptions() {
  return std::move(TRY(ReadOptionsOfBootOrder(OnGone::kPassOver)).readable);
}

Status WriteLoadOption(const LoadOptionRecord& option) {
  if (!option.number) return Status::kInvalidParameter;
  const PoolBytes body = TRY(SerializeLoadOption(option));
  return WriteOptionBody(option.type, *option.number, body);
}

Status AddLoadOption(LoadOptionRecord& option, size_t position) {
  // Before the order changes: undoing that takes memory too.
  const PoolBytes body = TRY(SerializeLoadOption(option));
  if (!option.number) option.number = TRY(FindFreeOptionNumber(option.type));
  TRY(InsertIntoOrderVariable(option.type, *option.number, position));
  const Status written = WriteOptionBody(option.type, *option.number, body);
  if (written.IsError()) Ignore(DeleteFromOrderVariable(option.type, *option.number));
  return written;
}

Result<std::optional<OptionNumber>> FindOptionNumber(const LoadOptionRecord& option) {
  if (option.number) {
    const auto stored = TRY(ReadOptionIfReadable(*option.number));
    if (stored && IsSameOption(option, *stored)) return option.number;
  }
  const LoadOptions listed = TRY(ReadReadableLoadOptions());
  const std::optional<size_t> index = FindLoadOption(option, listed);
  return index ? listed[*index].number : std::nullopt;
}

bool Lists(std::span<const OptionNumber> numbers, OptionNumber number) {
  for (const OptionNumber listed : numbers) {
    if (listed == number) return true;
  }
  return false;
}

Result<OptionOrder> ReadOrderVariable(OptionType type) {
  const auto bytes = TRY(IfPresent(GetVariableSized(OrderName(type), kGlobalVariableGuid)));
  if (!bytes) return OptionOrder();
  OptionOrder order = TRY(OptionOrder::Allocate(bytes->size() / sizeof(OptionNumber)));
  CopyMemBounded(MutableElementBytes(order), *bytes);
  return order;
}

Status WriteOrderVariable(OptionType type, std::span<const OptionNumber> order) {
  return WriteVariable(OrderName(type), kGlobalVariableGuid, kPersistent, ElementBytes(order));
}

Result<OptionNumber> FindFreeOptionNumber(OptionType type) {
  const OptionOrder order = TRY(ReadOrderVariable(type));
  Result<OptionNumber> next = Status::kNotFound;
  if (type == OptionType::kBoot) next = GetVariableAlloc(kBootNextVariable);
  if (next.status() == Status::kOutOfResources) return next.status();
  // BootNext that cannot be read just now may name any option that exists.
  const bool next_is_unknown = next.IsError() && next.status() != Status::kNotFound;
  for (uint32_t candidate = 0; candidate <= UINT16_MAX; ++candidate) {
    const auto number = static_cast<OptionNumber>(candidate);
    if ((next && *next == number) || Lists(order, number)) continue;
    if (!next_is_unknown || !BootOptionExists(number)) return number;
  }
  return Status::kOutOfResources;
}

Status InsertIntoOrderVariable(OptionType type, OptionNumber number, size_t position) {
  OptionOrder order = TRY(ReadOrderVariable(type));
  if (Lists(order, number)) return Status::kAlreadyStarted;
  TRY(order.Insert(position, number));
  return WriteOrderVariable(type, order);
}

Status DeleteFromOrderVariable(OptionType type, OptionNumber number) {
  OptionOrder order = TRY(ReadOrderVariable(type));
  const OptionNumber* entry = std::ranges::find(order, number);
  if (entry == order.end()) return Status::kNotFound;
  order.Erase(entry - order.begin());
  const Status written = WriteOrderVariable(type, order);
  if (type == OptionType::kBoot) RemoveFromStoredOrder(OptionKind::kUefi, number);
  return written;
}

Status DeleteBootOptionVariable(OptionNumber number) {
  return DeleteVariable(BootOptionName(number), kGlobalVariableGuid);
}

Status DeleteBootOption(OptionNumber number) {
  const Status unlisted = DeleteFromOrderVariable(OptionType::kBoot, number);
  if (unlisted != Status::kNotFound) TRY(unlisted);
  TRY(DeleteBootOptionVariable(number));
  // Only a number in BootOrder has its backup read, and this one has none to come back to.
  Ignore(DeleteBootOptionBackup(number));
  return Status::kSuccess;
}

Status RedirectBootNext(OptionNumber from, OptionNumber to) {
  const Result<OptionNumber> next = GetVariableAlloc(kBootNextVariable);
  if (next.status() == Status::kNotFound || (next && *next != from)) return Status::kSuccess;
  // One that cannot be read just now may name `from`.
  TRY(next);
  return WriteVariable(kBootNextVariable, to);
}

Status RetireBootOption(OptionNumber number, OptionNumber successor) {
  TRY(RedirectBootNext(number, successor));
  return DeleteBootOption(number);
}

Status BackupBootOption(OptionNumber number, OptionNumber backup_number) {
  const PoolBytes body = TRY(GetVariableSized(BootOptionName(number), kGlobalVariableGuid));
  return WriteVariable(BackupName(backup_number), kSettingsVariableGuid, kPersistent, body);
}

Status WriteBootOptionBackup(const LoadOptionRecord& option, OptionNumber backup_number) {
  const PoolBytes body = TRY(SerializeLoadOption(option));
  return WriteVariable(BackupName(backup_number), kSettingsVariableGuid, kPersistent, body);
}

Result<LoadOptionRecord> ReadBootOptionBackup(OptionNumber number) {
  return ReadOption(BackupName(number), kSettingsVariableGuid, number);
}

Result<std::optional<LoadOptionRecord>> ReadBootOptionBackupIfAny(OptionNumber number) {
  return IfStored(ReadBootOptionBackup(number));
}

Status DeleteBootOptionBackup(OptionNumber number) {
  return DeleteVariable(BackupName(number), kSettingsVariableGuid);
}

bool HasBootOptionBackup(OptionNumber number) {
  return VariableExists(BackupName(number), kSettingsVariableGuid);
}

Status DeleteBackupsOfUnlisted(std::span<const OptionNumber> listed) {
  const OptionOrder backups = TRY(FindBackupNumbers());
  for (const OptionNumber number : backups) {
    if (!Lists(listed, number)) Ignore(DeleteBootOptionBackup(number));
  }
  return Status::kSuccess;
}

Status RestoreBootOption(OptionNumber number) {
  const PoolBytes body = TRY(GetVariableSized(BackupName(number), kSettingsVariableGuid));
  TRY(WriteOptionBody(OptionType::kBoot, number, body));
  return DeleteBootOptionBackup(number);
}

}  // namespace qv
