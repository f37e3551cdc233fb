#include "drivers/boot-order/candidates.h"

#include "drivers/boot-order/category_node.h"
#include "drivers/boot-order/node_options.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/platform_list.h"
#include "lib/boot-manager/short_form.h"

namespace qv::boot_order {
namespace {

using OptionCandidates = std::span<const OptionCandidate>;
using CategoryCandidates = std::span<const CategoryCandidate>;

// The first node that covers the option decides whether the platform allows it; null when none
// does.
const BootCategoryNode* FindCoveringNode(const LoadOptionRecord& option) {
  for (const BootCategoryNode& node : PlatformNodes(option.kind())) {
    if (node.own_option.value == option.flags.platform_option &&
        (node.category_mask & kAnyCategory) == option.flags.category &&
        DevicePathMatchesByPci(PathOf(node), option.file_path, MatchNetwork::kNo)) {
      return &node;
    }
  }
  return nullptr;
}

Result<OwnedDevicePath> DiskPathOf(const LoadOptionRecord& option) {
  const std::optional<OwnedDevicePath> expanded =
      TRY(IfAvailable(ExpandHardDriveShortPath(option.file_path)));
  if (!expanded) return OwnedDevicePath();
  return TruncateAtHardDriveNode(*expanded);
}

// The option of a real device that is nobody's, or this node's.
bool MayStandForNode(const LoadOptionRecord& option, const BootCategoryNode& node) {
  return !option.flags.platform_option || (IsAdoptedOption(option) && BelongsToNode(option, node));
}

// Whether one of the categories so far has the node's device already.
Result<bool> IsRepresented(const BootCategoryNode& node, CategoryCandidates categories,
                           OptionCandidates options) {
  for (const CategoryCandidate& category : categories) {
    const LoadOptionRecord& option = FindCandidate(options, category.number())->option;
    if (!MayStandForNode(option, node)) continue;
    const std::optional<OwnedDevicePath> expanded = TRY(ExpandTakenOverPath(option));
    const DevicePath device =
        option.IsLegacy() ? option.file_path.view() : PathOf(*category.source);
    if (DevicePathMatchesByPci(PathOf(node), expanded ? *expanded : device, MatchNetwork::kNo)) {
      return true;
    }
  }
  return false;
}

// Makes the node a category, with the first option that leads to its device.
Status MatchPlatformNode(BootCategoryNode& node, OptionCandidates options, BbsTable bbs_table,
                         PoolVector<CategoryCandidate>& categories) {
  if (!node.node_enabled || TRY(IsRepresented(node, categories, options))) return Status::kSuccess;
  for (const OptionCandidate& candidate : options) {
    if (MayStandForNode(candidate.option, node) &&
        TRY(OptionMatchesNode(candidate.option, node, bbs_table, MatchNetwork::kYes))) {
      return categories.Append({candidate.number(), &node});
    }
  }
  return Status::kSuccess;
}

bool HasCategoryOf(const BootCategoryNode& node, CategoryCandidates categories) {
  return std::ranges::any_of(categories, [&](const CategoryCandidate& category) {
    return category.source->key == node.key && category.source->category_mask == node.category_mask;
  });
}

Status AddKeptNodeCandidates(KeptNodes& kept_nodes, PoolVector<CategoryCandidate>& categories) {
  for (BootCategoryNode& node : kept_nodes) {
    if (!HasCategoryOf(node, categories)) TRY(categories.Append({node.option_number, &node}));
  }
  return Status::kSuccess;
}

// Not stable. Where keys are equal, the default order is what exactly this procedure makes it.
void ExchangeSort(std::span<CategoryCandidate> categories) {
  for (size_t i = 0; i < categories.size(); ++i) {
    for (size_t j = i + 1; j < categories.size(); ++j) {
      if (categories[i].source->sort_key > categories[j].source->sort_key) {
        std::swap(categories[i], categories[j]);
      }
    }
  }
}

}  // namespace

Result<PoolVector<OptionCandidate>> BuildOptionCandidates(OptionKind kind,
                                                          OptionOrder& unreadable) {
  PoolVector<OptionCandidate> candidates;
  ListedOptions listed = TRY(ReadListedOptions());
  unreadable = std::move(listed.unreadable);
  for (LoadOptionRecord& option : listed.readable) {
    if (option.kind() != kind || !(option.IsActive() || IsNodeOption(option))) continue;
    // The OS may have listed it twice.
    if (FindCandidate(candidates, *option.number)) continue;
    const BootCategoryNode* node = FindCoveringNode(option);
    const bool allowed = !node || node->node_enabled;
    // Only a node that is switched off marks an option that it covers, so when that node is
    // switched on again it takes the mark off. Where no node covers the option, nothing tells whose
    // mark it is, and it stays.
    if (node && allowed) Ignore(SetOptionDisabled(option, false));
    if (allowed || IsDescriptionExcluded(option)) {
      OwnedDevicePath disk_path = TRY(DiskPathOf(option));
      TRY(candidates.Append({std::move(option), std::move(disk_path)}));
    } else {
      Ignore(SetOptionDisabled(option, true));
    }
  }
  return candidates;
}

Result<PoolVector<CategoryCandidate>> BuildCategoryCandidates(OptionKind kind,
                                                              OptionCandidates options,
                                                              KeptNodes& kept_nodes,
                                                              BbsTable bbs_table, size_t capacity) {
  PoolVector<CategoryCandidate> categories;
  const PlatformNodes platform_nodes(kind);
  if (platform_nodes.empty()) return categories;

  for (BootCategoryNode& node : platform_nodes) {
    TRY(MatchPlatformNode(node, options, bbs_table, categories));
  }
  TRY(AddKeptNodeCandidates(kept_nodes, categories));
  categories.Truncate(capacity);
  ExchangeSort(categories);
  return categories;
}

}  // namespace qv::boot_order
