#include "lib/boot-manager/legacy_refresh.h"

#include "lib/boot-manager/bbs.h"
#include "lib/boot-manager/connect.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/platform_list.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/dxe/handles.h"
#include "uefi/pci.h"

// Throughout, `devices` are the options that the BBS table calls for.
namespace qv {
namespace {

// The table lists a card's devices only once its option ROM has run.
Status ConnectLegacyDevices(LegacyBiosProtocol& bios) {
  const HandleList bridges = TRY(HandlesWith<PciRootBridgeIoProtocol>());
  for (const Handle bridge : bridges) Ignore(ConnectOneLevel(bridge));
  const HandleList cards = TRY(HandlesWith<PciIoProtocol>());
  for (const Handle card : cards) {
    size_t flags = 0;
    if (bios.CheckPciRom(&bios, card, nullptr, nullptr, &flags).IsError()) continue;
    Ignore(ConnectOneLevel(card));
  }
  return Status::kSuccess;
}

Result<LoadOptions> EnumerateLegacyOptions(BbsTable table) {
  LoadOptions devices;
  for (size_t index = 0; index < table.size(); ++index) {
    if (!IsBootDevice(table[index])) continue;
    auto device = TRY(IfAvailable(BuildLegacyOption(table[index], index)));
    if (device) TRY(devices.Append(*std::move(device)));
  }
  return devices;
}

// The same device, under the same BBS index or another.
bool IsSameLegacyDevice(const LoadOptionRecord& option, const LoadOptionRecord& device) {
  return IsSameDevice(option, device) && option.optional_data.size() == device.optional_data.size();
}

// Equal in what follows the BBS node, which holds the name.
bool IsSameHardware(const LoadOptionRecord& a, const LoadOptionRecord& b) {
  return a.file_path.view().Rest() == b.file_path.view().Rest();
}

void TakeBbsIndex(LoadOptionRecord& option, const LoadOptionRecord& device) {
  CopyMemBounded(option.optional_data, device.optional_data);
  Ignore(WriteLoadOption(option));
}

// The options of BootOrder whose BBS index lies in the range.
Result<LoadOptions> ReadLegacyOptions(BbsIndexRange range) {
  const OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  LoadOptions options;
  for (const OptionNumber number : order) {
    auto option = TRY(ReadOptionIfReadable(number));
    const std::optional<uint16_t> index = option ? BbsIndexOf(*option) : std::nullopt;
    if (index && range.Contains(*index)) TRY(options.Append(*std::move(option)));
  }
  return options;
}

// Leaves BootOrder to the caller.
void DeleteLegacyOption(OptionNumber number) {
  Ignore(DeleteBootOptionVariable(number));
  RemoveFromStoredOrder(OptionKind::kLegacy, number);
}

// Deletes the options of `order` that `keep` turns down, and writes what is left as BootOrder.
template <class Keep>
Status PruneBootOrder(OptionOrder order, Keep keep) {
  const size_t count = order.size();
  for (size_t i = 0; i < order.size();) {
    if (TRY(keep(order[i]))) {
      ++i;
    } else {
      DeleteLegacyOption(order[i]);
      order.Erase(i);
    }
  }
  if (order.size() != count) Ignore(WriteOrderVariable(OptionType::kBoot, order));
  return Status::kSuccess;
}

Status FollowOptionRomIndexes(const LoadOptions& devices) {
  LoadOptions options = TRY(ReadLegacyOptions(kBbsOptionRomIndexes));
  for (LoadOptionRecord& option : options) {
    const auto* moved = std::ranges::find_if(devices, [&](const auto& device) {
      return IsSameLegacyDevice(option, device) && !IsSameOption(option, device);
    });
    if (moved != devices.end()) TakeBbsIndex(option, *moved);
  }
  return Status::kSuccess;
}

// Whether the number stays in use. When the device of an adopted option is gone, the node option
// that it replaced comes back.
bool SettleAdoptedOption(const LoadOptionRecord& option, const LoadOptions& devices) {
  const OptionNumber number = *option.number;
  const bool has_node = HasOwnOptionNode(OptionKind::kLegacy, option.flags.platform_key);
  if (FindLoadOption(option, devices)) return has_node;
  if (!option.IsActive()) return false;
  if (!HasBootOptionBackup(number)) return true;
  Ignore(has_node ? RestoreBootOption(number) : DeleteBootOptionBackup(number));
  return has_node;
}

Status ReconcilePlatformLegacyOptions(const LoadOptions& devices) {
  if (devices.empty()) return Status::kSuccess;
  TRY(FollowOptionRomIndexes(devices));
  const auto keep = [&](OptionNumber number) -> Result<bool> {
    const auto option = TRY(ReadOptionIfReadable(number));
    const bool adopted = option && option->IsLegacy() && IsAdoptedOption(*option);
    return !adopted || SettleAdoptedOption(*option, devices);
  };
  return PruneBootOrder(TRY(ReadOrderVariable(OptionType::kBoot)), keep);
}

Status ReconcileLowIndexLegacyOptions(const LoadOptions& devices) {
  if (devices.empty()) return Status::kSuccess;
  LoadOptions options = TRY(ReadLegacyOptions(kBbsLowIndexes));
  for (LoadOptionRecord& option : options) {
    if (option.flags.platform_option) continue;
    const auto* device = std::ranges::find_if(
        devices, [&](const auto& candidate) { return IsSameLegacyDevice(option, candidate); });
    if (device == devices.end()) {
      Ignore(DeleteBootOption(*option.number));
    } else if (!IsSameOption(option, *device)) {
      TakeBbsIndex(option, *device);
    }
  }
  return Status::kSuccess;
}

// Whether the entry that the option names still describes the option's device. A network card may
// change its name.
Result<bool> MatchesBbsEntry(const LoadOptionRecord& option, BbsTable table) {
  const std::optional<uint16_t> index = BbsIndexOf(option);
  if (!index || *index >= table.size()) return false;
  const BbsEntry& entry = table[*index];
  if (entry.boot_priority == kBbsIgnoreEntry || entry.boot_priority == kBbsDoNotBootFrom) {
    return false;
  }
  const auto device = TRY(IfAvailable(BuildLegacyOption(entry, *index)));
  if (!device || BbsDeviceTypeOf(option) != BbsDeviceTypeOf(*device)) return false;
  return IsLegacyNetworkOption(option) ? IsSameHardware(option, *device)
                                       : IsSameDevice(option, *device);
}

Status DeleteInvalidLegacyOptions(const LoadOptions& devices, BbsTable table) {
  // Read first, so that what the next step deletes is found missing below, and leaves the stored
  // legacy order too.
  OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  TRY(ReconcileLowIndexLegacyOptions(devices));
  return PruneBootOrder(std::move(order), [&](OptionNumber number) -> Result<bool> {
    if (!BootOptionExists(number)) return false;
    const auto option = TRY(ReadOptionIfReadable(number));
    if (!option || !option->IsLegacy() || option->flags.platform_option) return true;
    return MatchesBbsEntry(*option, table);
  });
}

// The same device under the same index, whatever has become of its name or its status flags.
bool StandsFor(const LoadOptionRecord& option, const LoadOptionRecord& device) {
  if (!option.IsLegacy() || !IsSameHardware(option, device) ||
      !IsBufferEqual(option.optional_data, device.optional_data)) {
    return false;
  }
  if (option.description.view() != device.description.view()) return true;
  const auto node_name = [](const LoadOptionRecord& record) {
    return record.file_path.view().first().Tail<BbsNode>();
  };
  return BbsDeviceTypeOf(option) == BbsDeviceTypeOf(device) &&
         IsBufferEqual(node_name(option), node_name(device));
}

Status UpdateOrAddLegacyOptions(LoadOptions devices) {
  ListedOptions all = TRY(ReadListedOptions());
  LoadOptions& listed = all.readable;
  for (LoadOptionRecord& device : devices) {
    auto* option = std::ranges::find_if(
        listed, [&](const auto& candidate) { return StandsFor(candidate, device); });
    if (option == listed.end()) {
      // It may be the device of an option that cannot be read just now.
      device.flags.stand_in = !all.unreadable.empty();
      Ignore(AddLoadOption(device));
    } else if (!IsSameDevice(*option, device)) {
      option->description = std::move(device.description);
      option->file_path = std::move(device.file_path);
      Ignore(WriteLoadOption(*option));
    }
  }
  return Status::kSuccess;
}

}  // namespace

Status LegacyRefreshHook() {
  TRY(ConnectLegacyDevices(*TRY(Require<LegacyBiosProtocol>())));
  const BbsTable table = TRY(GetBbsTable());
  LoadOptions devices = TRY(EnumerateLegacyOptions(table));
  TRY(ReconcilePlatformLegacyOptions(devices));
  TRY(DeleteInvalidLegacyOptions(devices, table));
  return UpdateOrAddLegacyOptions(std::move(devices));
}

}  // namespace qv
