#include "drivers/boot-order/category_pass.h"

#include "drivers/boot-order/category_node.h"
#include "drivers/boot-order/node_match.h"
#include "drivers/boot-order/node_options.h"
#include "lib/boot-manager/devices.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/platform_list.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/variables.h"

namespace qv::boot_order {
namespace {

using MaybeNumber = std::optional<OptionNumber>;

const BootCategoryNode* FindKeptNodeByKey(const KeptNodes& nodes, uint64_t key) {
  for (const BootCategoryNode& node : nodes) {
    if (node.key == key) return &node;
  }
  return nullptr;
}

const BootCategoryNode* FindKeptNode(const KeptNodes& nodes, const BootCategoryNode& node) {
  for (const BootCategoryNode& kept : nodes) {
    if (kept.key == node.key && kept.category_mask == node.category_mask &&
        PathOf(kept) == PathOf(node)) {
      return &kept;
    }
  }
  return nullptr;
}

void RemoveKeptNodesByKey(KeptNodes& nodes, uint64_t key) {
  while (const BootCategoryNode* node = FindKeptNodeByKey(nodes, key)) {
    nodes.Erase(node - nodes.begin());
  }
}

// Leaves the first node of each key.
void DedupeKeptNodes(KeptNodes& nodes) {
  for (size_t i = nodes.size(); i-- > 0;) {
    if (FindKeptNodeByKey(nodes, nodes[i].key) != &nodes[i]) nodes.Erase(i);
  }
}

bool IsInStoredOrder(OptionKind kind, OptionNumber number) {
  const Result<BootOrderRecord> record = ReadVariable(StoredOrderVariable(kind));
  return record && FindSlot(*record, number);
}

// A spare of some UEFI node whose device has gone.
Result<bool> IsAbandonedSpare(const LoadOptionRecord& option) {
  if (option.IsLegacy() || !IsAdoptedOption(option) || option.IsActive()) return false;
  return !TRY(CheckOptionDevicePresent(option.file_path)).present;
}

// Whether a node may adopt the option or otherwise change it.
bool IsOpenToNodes(const LoadOptionRecord& option) {
  return !option.flags.device_taken_over && !option.flags.platform_created &&
         !IsDescriptionExcluded(option);
}

// It has taken over a disk without taking over a category's option.
bool IsStandingLoader(const LoadOptionRecord& option) {
  return option.flags.device_taken_over && !option.flags.platform_option &&
         !IsDescriptionExcluded(option);
}

// By its flags and path the option is the node's, whatever has become of its device.
bool IsMarkedForNode(const LoadOptionRecord& option, const BootCategoryNode& node) {
  return option.flags.platform_key == PlatformKeyOf(node) &&
         option.flags.category == node.category_mask &&
         DevicePathMatchesByPci(PathOf(node), option.file_path, MatchNetwork::kNo);
}

class CategoryPass {
 public:
  CategoryPass(OptionKind kind, BbsTable bbs_table, KeptNodes& kept_nodes)
      : kind_(kind), bbs_table_(bbs_table), kept_nodes_(kept_nodes) {}

  Status Run();

 private:
  // An option of the pass's kind that BootOrder listed when the pass began. The pass rewrites
  // options as it goes, so it keeps only their numbers.
  struct Listed {
    OptionNumber number;
    bool claimed = false;
    // No node looks at it again. Its number may by now be another option's.
    bool gone = false;
  };

  bool NeedsOption(const BootCategoryNode& node) const {
    return node.own_option && node.node_enabled && !FindKeptNode(kept_nodes_, node);
  }
  bool HasAdopted(uint64_t key) const {
    return std::ranges::find(adopted_keys_, key) != adopted_keys_.end();
  }

  Status TakeSnapshot();
  Status ResolveCategoryNodeOption(BootCategoryNode node, const BootOrderRecord& record,
                                   bool again = false);
  Result<MaybeNumber> FindNodeOption(const BootCategoryNode& node, const BootOrderRecord& record);
  bool IsListed(OptionNumber number) const {
    return std::ranges::any_of(
        snapshot_, [&](const Listed& listed) { return !listed.gone && listed.number == number; });
  }
  void Claim(OptionNumber number);
  Result<bool> IsStoodFor(const LoadOptionRecord& option);
  Status ReconcileNodeOptions(const BootCategoryNode& node);
  Status TakeDevice(const BootCategoryNode& node, LoadOptionRecord option, Listed& listed);
  Status TakeLoader(const BootCategoryNode& node, LoadOptionRecord loader, Listed& listed);
  void RefreshNodeOption(const BootCategoryNode& node, const LoadOptionRecord& option,
                         Listed& listed);
  Status DeleteUnclaimedOptions();

  OptionKind kind_;
  BbsTable bbs_table_;
  KeptNodes& kept_nodes_;
  PoolVector<Listed> snapshot_;
  // The keys of the nodes whose device was found.
  PoolVector<uint64_t> adopted_keys_;
};

Status CategoryPass::Run() {
  const PlatformNodes nodes(kind_);
  bool has_work = false;
  for (const BootCategoryNode& node : nodes) has_work |= NeedsOption(node);
  if (!has_work) return Status::kSuccess;

  TRY(TakeSnapshot());
  // The very first order is built from the devices alone; node options join it a boot later.
  const std::optional<BootOrderRecord> record =
      TRY(IfAvailable(ReadVariable(StoredOrderVariable(kind_))));
  if (!record) return Status::kSuccess;

  // An earlier pass of this boot has settled these, and this one passes over their nodes.
  for (const BootCategoryNode& kept : kept_nodes_) Claim(kept.option_number);
  for (const BootCategoryNode& node : nodes) {
    if (NeedsOption(node)) TRY(ResolveCategoryNodeOption(node, *record));
  }
  TRY(DeleteUnclaimedOptions());
  for (const uint64_t key : adopted_keys_) RemoveKeptNodesByKey(kept_nodes_, key);
  DedupeKeptNodes(kept_nodes_);
  return Status::kSuccess;
}

Status CategoryPass::TakeSnapshot() {
  const LoadOptions options = TRY(ReadAllLoadOptions());
  for (const LoadOptionRecord& option : options) {
    if (option.kind() != kind_) continue;
    if (TRY(IsAbandonedSpare(option))) {
      Ignore(DeleteBootOption(*option.number));
    } else {
      TRY(snapshot_.Append({*option.number}));
    }
  }
  return Status::kSuccess;
}

Status CategoryPass::ResolveCategoryNodeOption(BootCategoryNode node, const BootOrderRecord& record,
                                               bool again) {
  const MaybeNumber found = TRY(FindNodeOption(node, record));
  if (found) {
    node.option_number = *found;
    Claim(*found);
  } else if (const Result<OptionNumber> made = AddNodeOption(node, kind_)) {
    node.option_number = *made;
  } else {
    return Status::kSuccess;
  }
  TRY(ReconcileNodeOptions(node));
  // What was found may have been deleted as an option whose device has gone, such as a spare that
  // the OS has switched on, with nothing moved into its number. The node looks once more, rather
  // than keep a number without an option.
  if (found && !again && !BootOptionExists(node.option_number)) {
    return ResolveCategoryNodeOption(node, record, true);
  }
  return kept_nodes_.Append(node);
}

// The number of the option that holds the node's place, in this order of preference: a listed
// option of the node's that is active or a node option, an active one in the order, and a kept
// node's; then an entry that has lost the flags that made it the node's, as when an OS has
// rewritten it, and is on the node's device: an active one in the order, an active listed one, and
// one in the order that is switched off; then any listed option of the node's; then a listed entry
// that has lost its flags, as one that is switched off does once it has left the order, and last a
// loader that stands for the node's device. An entry that has lost its flags, or a loader, goes on
// holding its place, rather than move to the end of the order under the number of a new node
// option. An option of the node's that the OS has just switched off holds it only where nothing
// else does.
Result<MaybeNumber> CategoryPass::FindNodeOption(const BootCategoryNode& node,
                                                 const BootOrderRecord& record) {
  const auto is_lost = [&](const LoadOptionRecord& option) -> Result<bool> {
    if (!IsListed(*option.number) || !HasNoFlags(option) || IsDescriptionExcluded(option)) {
      return false;
    }
    return OptionMatchesNode(option, node, bbs_table_, MatchNetwork::kNo);
  };
  MaybeNumber inactive;
  MaybeNumber listed_lost;
  for (const Listed& listed : snapshot_) {
    if (listed.gone) continue;
    const std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(listed.number));
    if (!option || option->kind() != kind_) continue;
    if (BelongsToNode(*option, node)) {
      if (option->IsActive() || IsNodeOption(*option)) return MaybeNumber(listed.number);
      if (!inactive) inactive = listed.number;
    } else if (!listed_lost && option->IsActive() && TRY(is_lost(*option))) {
      listed_lost = listed.number;
    }
  }
  // An active one before one that is switched off, which may have left the order.
  MaybeNumber lost[2];
  for (size_t slot = 0; slot < EntryCount(record); ++slot) {
    const OptionNumber number = record.option[slot];
    const std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(number));
    if (!option || option->kind() != kind_) continue;
    if (BelongsToNode(*option, node) && option->IsActive()) return MaybeNumber(number);
    MaybeNumber& first = lost[option->IsActive() ? 0 : 1];
    if (!first && TRY(is_lost(*option))) first = number;
  }
  if (const BootCategoryNode* kept = FindKeptNodeByKey(kept_nodes_, node.key)) {
    return MaybeNumber(kept->option_number);
  }
  for (const MaybeNumber found : {lost[0], listed_lost, lost[1], inactive}) {
    if (found) return found;
  }
  MaybeNumber loader;
  for (const Listed& listed : snapshot_) {
    if (listed.gone) continue;
    const std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(listed.number));
    if (!option || option->kind() != kind_) continue;
    if (TRY(is_lost(*option))) return MaybeNumber(listed.number);
    if (!loader && kind_ == OptionKind::kUefi && IsStandingLoader(*option) &&
        TRY(OptionMatchesNode(*option, node, bbs_table_, MatchNetwork::kNo))) {
      loader = listed.number;
    }
  }
  return loader;
}

void CategoryPass::Claim(OptionNumber number) {
  for (Listed& listed : snapshot_) listed.claimed |= listed.number == number;
}

// A loader of the snapshot has taken over the option's device. Were the option to hold the node's
// place, the loader would take it over at the next boot.
Result<bool> CategoryPass::IsStoodFor(const LoadOptionRecord& option) {
  if (option.IsLegacy()) return false;
  for (const Listed& listed : snapshot_) {
    if (listed.gone || listed.number == *option.number) continue;
    const std::optional<LoadOptionRecord> loader = TRY(ReadOptionIfReadable(listed.number));
    if (!loader || loader->IsLegacy()) continue;
    const std::optional<OwnedDevicePath> path = TRY(ExpandTakenOverPath(*loader));
    if (path && DevicePathMatches(option.file_path, *path, MatchNetwork::kNo)) return true;
  }
  return false;
}

Status CategoryPass::ReconcileNodeOptions(const BootCategoryNode& node) {
  for (Listed& listed : snapshot_) {
    if (listed.gone) continue;
    std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(listed.number));
    if (!option) continue;
    if (IsStandingLoader(*option)) {
      if (TRY(OptionMatchesNode(*option, node, bbs_table_, MatchNetwork::kNo))) {
        TRY(TakeLoader(node, *std::move(option), listed));
      }
      continue;
    }
    if (!IsOpenToNodes(*option)) continue;
    if (TRY(OptionMatchesNode(*option, node, bbs_table_, MatchNetwork::kNo))) {
      TRY(TakeDevice(node, *std::move(option), listed));
    } else if (IsMarkedForNode(*option, node)) {
      RefreshNodeOption(node, *option, listed);
    }
  }
  return Status::kSuccess;
}

// The node's first device moves into the node's place, and any further option of the firmware's
// becomes a spare. An OS's entry for the device stays as the OS wrote it.
Status CategoryPass::TakeDevice(const BootCategoryNode& node, LoadOptionRecord option,
                                Listed& listed) {
  // An OS's entry that the OS has switched off stays so, where the OS put it.
  if (HasNoFlags(option) && !option.IsActive()) {
    listed.claimed = true;
    return Status::kSuccess;
  }
  // Either may have been disabled while the node was.
  Ignore(SetOptionDisabled(option, false));
  Result<std::optional<LoadOptionRecord>> read = ReadOptionIfAny(node.option_number);
  if (read.status() == Status::kOutOfResources) return read.status();
  // What holds the node's place may be an OS's loader, and nothing is adopted over it unseen.
  if (read.IsError()) {
    listed.claimed = true;
    return Status::kSuccess;
  }
  std::optional<LoadOptionRecord> holder = *std::move(read);
  if (holder) Ignore(SetOptionDisabled(*holder, false));

  // An OS's loader, an entry that an OS has written without the firmware's flags, or the device's
  // option where it carries the OS's arguments, is neither overwritten by an adoption nor made
  // inactive while its device is there. Neither an option that is switched off, as a spare is, nor
  // an OS's entry for the device displaces one that stands for a device that is there, and an OS's
  // entry is never made a spare. A device that a loader stands for takes no other's place.
  const bool is_other = holder && listed.number != holder->number;
  const bool holds_os_arguments =
      holder && !holder->IsLegacy() && IsAdoptedOption(*holder) && !IsAutoCreated(*holder);
  const bool loader_in_place =
      is_other && (IsLoaderOption(*holder) || HasNoFlags(*holder) || holds_os_arguments) &&
      TRY(CheckOptionDevicePresent(holder->file_path)).present;
  const bool is_os_device_entry = HasNoFlags(option) && !IsLoaderOption(option);
  const bool device_in_place = is_other && (!option.IsActive() || is_os_device_entry) &&
                               holder->IsActive() && IsAdoptedOption(*holder) &&
                               TRY(CheckOptionDevicePresent(holder->file_path)).present;
  if (HasAdopted(node.key) || loader_in_place || device_in_place ||
      (is_other && TRY(IsStoodFor(option)))) {
    listed.claimed = true;
    // A copy of what holds the node's place is the refresh's to drop.
    const bool is_copy = holder && IsSameOption(option, *holder) &&
                         IsBufferEqual(option.further_paths, holder->further_paths);
    if (!option.flags.platform_option && !IsLoaderOption(option) && !HasNoFlags(option) &&
        !is_copy) {
      Ignore(MakeSpareOption(std::move(option), node));
    }
    return Status::kSuccess;
  }

  TRY(adopted_keys_.Append(node.key));
  if (listed.number == node.option_number) {
    if (!BelongsToNode(option, node)) Ignore(AdoptOptionInPlace(std::move(option), node));
    return Status::kSuccess;
  }
  if (AdoptOptionForNode(node.option_number, std::move(option), node).IsError()) {
    listed.claimed = true;
  } else {
    listed.gone = true;
  }
  return Status::kSuccess;
}

// The loader takes the node's place from an option that holds it for no device, or keeps its own.
// Where the node has a device's option, the loader stands for its disk alone.
Status CategoryPass::TakeLoader(const BootCategoryNode& node, LoadOptionRecord loader,
                                Listed& listed) {
  listed.claimed = true;
  if (HasAdopted(node.key)) return Status::kSuccess;
  Result<std::optional<LoadOptionRecord>> read = ReadOptionIfAny(node.option_number);
  if (read.status() == Status::kOutOfResources) return read.status();
  if (read.IsError()) return Status::kSuccess;
  const std::optional<LoadOptionRecord>& holder = *read;
  if (holder && holder->number != loader.number && !IsNodeOption(*holder)) {
    return Status::kSuccess;
  }
  // One that is switched off is no option candidate, and its kept node goes on holding the place.
  if (loader.IsActive()) TRY(adopted_keys_.Append(node.key));
  if (AdoptLoaderForNode(node.option_number, std::move(loader), node).IsError()) {
    return Status::kSuccess;
  }
  listed.gone = listed.number != node.option_number;
  return Status::kSuccess;
}

// The option's device has gone. A number that is still referred to goes on holding its place.
void CategoryPass::RefreshNodeOption(const BootCategoryNode& node, const LoadOptionRecord& option,
                                     Listed& listed) {
  if (!option.flags.platform_option) {
    listed.gone = true;
    return;
  }
  // While another number holds the node's place, a node option here would be one that no node
  // claims, and the next pass would delete it.
  const BootCategoryNode* kept = FindKeptNodeByKey(kept_nodes_, node.key);
  const bool may_hold_place =
      (listed.number == node.option_number || !BootOptionExists(node.option_number)) &&
      (IsInStoredOrder(OptionKind::kUefi, listed.number) ||
       IsInStoredOrder(OptionKind::kLegacy, listed.number));
  if (may_hold_place || (kept && kept->option_number == listed.number)) {
    Ignore(WriteNodeOption(node, kind_, listed.number));
    listed.claimed = true;
  } else {
    Ignore(DeleteBootOption(listed.number));
    listed.gone = true;
  }
}

Status CategoryPass::DeleteUnclaimedOptions() {
  for (const Listed& listed : snapshot_) {
    if (listed.claimed || listed.gone) continue;
    const std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(listed.number));
    // An OS's loader may carry a node's flags, but is not ours to delete.
    if (option && option->flags.platform_option && !IsLoaderOption(*option)) {
      Ignore(DeleteBootOption(listed.number));
    }
  }
  return Status::kSuccess;
}

}  // namespace

Status KeepCategoryNodes(OptionKind kind, BbsTable bbs_table, KeptNodes& kept_nodes) {
  return CategoryPass(kind, bbs_table, kept_nodes).Run();
}

}  // namespace qv::boot_order
