// Boot####, Driver####, their order variables, BootNext and the backups of boot options.
//
// kOutOfResources from anything here says nothing about the variable, which may be there and sound.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "lib/uefi/availability.h"

namespace qv {

inline constexpr size_t kLongestOptionName = 12;
using OptionName = FixedText<kLongestOptionName>;
using OptionOrder = PoolVector<OptionNumber>;

// "Boot000A", in the global namespace.
OptionName BootOptionName(OptionNumber number);
// "Boot0000000A", in the settings namespace.
OptionName BackupName(OptionNumber number);

// A missing variable is kNotFound, and a malformed one kInvalidParameter.
Result<LoadOptionRecord> ReadLoadOption(OptionType type, OptionNumber number);
Result<LoadOptionRecord> ReadBootOptionByNumber(OptionNumber number);
// Nothing for a boot option that is missing or malformed. Any other failure, such as a lack of
// memory or a store that cannot be read just now, is an error: the option may well be there.
Result<std::optional<LoadOptionRecord>> ReadOptionIfAny(OptionNumber number);

// Whether Boot#### may exist, however malformed it may be: false only when the store answers that
// it does not. Needs no memory.
bool BootOptionExists(OptionNumber number);

// Nothing for a boot option that cannot be had for any reason but a lack of memory: for a caller
// that passes over what it cannot read, and changes nothing on its account.
Result<std::optional<LoadOptionRecord>> ReadOptionIfReadable(OptionNumber number);

// The options of BootOrder, in its order.
struct ListedOptions {
  LoadOptions readable;
  // The entries whose option cannot be read just now. They stay listed: their options may well be
  // there, and sound.
  OptionOrder unreadable;
};

// An entry whose option is missing or malformed is taken out of BootOrder on the way. Only a lack
// of memory is an error.
Result<ListedOptions> ReadListedOptions();
// The readable ones of ReadListedOptions.
Result<LoadOptions> ReadAllLoadOptions();
// The same for a caller that only looks, on the way to a boot: every option that cannot be read is
// passed over and stays listed.
Result<LoadOptions> ReadReadableLoadOptions();

// Writes the option's variable and touches no order. Without a number it is kInvalidParameter.
Status WriteLoadOption(const LoadOptionRecord& option);

inline constexpr size_t kEndOfOrder = SIZE_MAX;

// Gives the option the first free number unless it has one, puts that into the order variable and
// writes the option. When the write fails, the number leaves the order again.
Status AddLoadOption(LoadOptionRecord& option, size_t position = kEndOfOrder);

// The number under which the same option is stored: its own, or one that BootOrder lists. It only
// looks, as ReadReadableLoadOptions does.
Result<std::optional<OptionNumber>> FindOptionNumber(const LoadOptionRecord& option);

// Whether the number is among them.
bool Lists(std::span<const OptionNumber> numbers, OptionNumber number);

// BootOrder or DriverOrder. A missing one reads as empty, and writing an empty one deletes it.
Result<OptionOrder> ReadOrderVariable(OptionType type);
Status WriteOrderVariable(OptionType type, std::span<const OptionNumber> order);

// The lowest number that neither the order variable nor, for a boot option, BootNext holds. A
// variable of that number may well exist.
Result<OptionNumber> FindFreeOptionNumber(OptionType type);

// kAlreadyStarted when the number is there already. A position past the end appends.
Status InsertIntoOrderVariable(OptionType type, OptionNumber number, size_t position);

// Takes the first occurrence out; kNotFound when there is none. A boot option leaves the stored
// UEFI order too. The option's own variable stays.
Status DeleteFromOrderVariable(OptionType type, OptionNumber number);

// Deletes Boot#### and nothing else.
Status DeleteBootOptionVariable(OptionNumber number);

// Takes the number out of BootOrder, where it is listed, and only then deletes its Boot####, and
// then its backup.
Status DeleteBootOption(OptionNumber number);

// Makes BootNext name `to` if it names `from`.
Status RedirectBootNext(OptionNumber from, OptionNumber to);

// The last step of a replacement, for when `successor` is safely written: BootNext follows, and
// the option `number` is deleted. It is kept when BootNext cannot follow.
Status RetireBootOption(OptionNumber number, OptionNumber successor);

// Copies the bytes of Boot#### `number` to the backup of `backup_number`.
Status BackupBootOption(OptionNumber number, OptionNumber backup_number);
// Keeps `option` as the backup of `backup_number`.
Status WriteBootOptionBackup(const LoadOptionRecord& option, OptionNumber backup_number);
// The backup of `number`, as a boot option of that number.
Result<LoadOptionRecord> ReadBootOptionBackup(OptionNumber number);
// Nothing for a backup that is missing or malformed; any other failure is an error, as for
// ReadOptionIfAny.
Result<std::optional<LoadOptionRecord>> ReadBootOptionBackupIfAny(OptionNumber number);
Status DeleteBootOptionBackup(OptionNumber number);
bool HasBootOptionBackup(OptionNumber number);
// Copies the backup's bytes over Boot####, and deletes the backup once that has succeeded.
Status RestoreBootOption(OptionNumber number);
// Deletes every backup whose number `listed` does not hold. Only a number in BootOrder has its
// backup read, so one that has left, as when an OS has deleted the option, has no use.
Status DeleteBackupsOfUnlisted(std::span<const OptionNumber> listed);

}  // namespace qv
