#include "drivers/boot-order/node_options.h"

#include "drivers/boot-order/category_node.h"
#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/driver-support/driver_strings.h"
#include "lib/uefi/plain_text.h"
#include "qv/boot_order.h"

namespace qv::boot_order {
namespace {

// A legacy node option stands for no entry of the BBS table.
constexpr BbsDeviceType kNoBbsDevice{0xFFFF};
constexpr uint16_t kNoBbsIndex = 0xFFFF;

void GiveToNode(OptionFlags& flags, const BootCategoryNode& node) {
  flags.platform_option = true;
  flags.category = node.category_mask;
  flags.platform_key = PlatformKeyOf(node);
}

Result<OwnedDevicePath> WrapInBbsPath(DevicePath path) {
  constexpr char kEmptyName[] = "";
  OwnedDevicePath wrapped;
  TRY(wrapped.Append(BbsNode{.device_type = kNoBbsDevice}, BytesOf(kEmptyName)));
  TRY(wrapped.Append(path));
  return wrapped;
}

Result<LoadOptionRecord> MakeNodeOption(const BootCategoryNode& node, OptionKind kind) {
  constexpr uint32_t kInactive = 0;
  if (!node.device_path) return Status::kNotFound;
  const PoolText name = TRY(GetDriverStringOrEnglish(node.description_handle, node.description_id));
  const PoolText description = TRY(WithoutWidthMarkers(name));
  OptionFlags flags{.platform_created = true};
  GiveToNode(flags, node);
  if (kind == OptionKind::kUefi) {
    return InitLoadOption(kInactive, description, PathOf(node), BytesOf(kAutoCreatedOptionGuid),
                          flags);
  }
  const OwnedDevicePath path = TRY(WrapInBbsPath(PathOf(node)));
  return InitLoadOption(kInactive, description, path, BytesOf(kNoBbsIndex), flags);
}

// The stored order may still know a node's number that the OS has taken out of BootOrder.
Status EnsureListed(OptionNumber number, OptionNumber before) {
  const OptionOrder order = TRY(ReadOrderVariable(OptionType::kBoot));
  const size_t position = std::ranges::find(order, before) - order.begin();
  const Status status = InsertIntoOrderVariable(OptionType::kBoot, number, position);
  return status == Status::kAlreadyStarted ? Status::kSuccess : status;
}

}  // namespace

Result<OptionNumber> AddNodeOption(const BootCategoryNode& node, OptionKind kind) {
  LoadOptionRecord option = TRY(MakeNodeOption(node, kind));
  TRY(AddLoadOption(option));
  return *option.number;
}

Status WriteNodeOption(const BootCategoryNode& node, OptionKind kind, OptionNumber number) {
  LoadOptionRecord option = TRY(MakeNodeOption(node, kind));
  option.number = number;
  return WriteLoadOption(option);
}

Status AdoptOptionForNode(OptionNumber node_number, LoadOptionRecord option,
                          const BootCategoryNode& node) {
  std::optional<LoadOptionRecord> replaced = TRY(ReadOptionIfAny(node_number));
  // Without a backup the node option is made afresh when it is needed.
  if (replaced && IsNodeOption(*replaced)) Ignore(BackupBootOption(node_number, node_number));

  const OptionNumber own_number = *option.number;
  option.number = node_number;
  option.attributes |= kLoadOptionActive;
  GiveToNode(option.flags, node);
  TRY(WriteLoadOption(option));
  TRY(EnsureListed(node_number, own_number));
  // Its backup goes with it: it may hold a node option that this one replaced, as a category's
  // second option does.
  TRY(RetireBootOption(own_number, node_number));
  // A device's option that this one displaces, as an OS's loader on the device may, is the node's
  // spare from now on.
  if (replaced && IsAdoptedOption(*replaced) && !IsLoaderOption(*replaced) &&
      !IsSameDevice(*replaced, option) &&
      TRY(CheckOptionDevicePresent(replaced->file_path)).present) {
    replaced->number.reset();
    replaced->attributes &= ~kLoadOptionActive;
    Ignore(AddLoadOption(*replaced));
  }
  return Status::kSuccess;
}

Status AdoptOptionInPlace(LoadOptionRecord option, const BootCategoryNode& node) {
  GiveToNode(option.flags, node);
  return WriteLoadOption(option);
}

Status AdoptLoaderForNode(OptionNumber node_number, LoadOptionRecord loader,
                          const BootCategoryNode& node) {
  const OptionNumber own_number = *loader.number;
  // A backup that cannot be read just now is not lost with the number that it belongs to.
  std::optional<LoadOptionRecord> backup = TRY(ReadBootOptionBackupIfAny(own_number));
  if (backup) {
    GiveToNode(backup->flags, node);
    TRY(WriteBootOptionBackup(*backup, node_number));
  }
  loader.number = node_number;
  GiveToNode(loader.flags, node);
  TRY(WriteLoadOption(loader));
  if (own_number == node_number) return Status::kSuccess;
  TRY(EnsureListed(node_number, own_number));
  TRY(RetireBootOption(own_number, node_number));
  return Status::kSuccess;
}

Status MakeSpareOption(LoadOptionRecord option, const BootCategoryNode& node) {
  option.attributes &= ~kLoadOptionActive;
  option.flags.disabled_by_user = false;
  GiveToNode(option.flags, node);
  return WriteLoadOption(option);
}

Status SetOptionDisabled(LoadOptionRecord& option, bool disabled) {
  if (option.flags.disabled_by_user == disabled) return Status::kSuccess;
  option.flags.disabled_by_user = disabled;
  return WriteLoadOption(option);
}

}  // namespace qv::boot_order
