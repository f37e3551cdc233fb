// What may stand in a stored order: the options that the platform allows, and its categories that
// some option stands for. A list is complete or an error, because what it lacks counts as gone;
// only the options that cannot be read just now are left out, and named apart.
#pragma once

#include "drivers/boot-order/category_pass.h"
#include "lib/boot-manager/option_variables.h"

namespace qv::boot_order {

struct OptionCandidate {
  using IsRelocatable = void;

  OptionNumber number() const { return *option.number; }

  LoadOptionRecord option;
  // The disk that a hard-drive short path leads to; otherwise empty.
  OwnedDevicePath disk_path;
};

struct CategoryCandidate {
  OptionNumber number() const { return option_number; }

  OptionNumber option_number;
  // One of the platform's nodes, or a kept node.
  BootCategoryNode* source;
};

struct Candidates {
  // In the order of BootOrder.
  PoolVector<OptionCandidate> options;
  // The entries of BootOrder, of either kind, that cannot be read just now. Nothing is known of
  // them, and they keep their places.
  OptionOrder unreadable;
  // By ascending sort key.
  PoolVector<CategoryCandidate> categories;
};

// The first candidate of that number, or null.
template <class List>
const typename List::value_type* FindCandidate(const List& candidates, OptionNumber number) {
  for (const auto& candidate : candidates) {
    if (candidate.number() == number) return &candidate;
  }
  return nullptr;
}

// An option that a disabled node covers is left out, and marked as disabled. One that an enabled
// node covers loses that mark. The entries that cannot be read go to `unreadable`.
Result<PoolVector<OptionCandidate>> BuildOptionCandidates(OptionKind kind, OptionOrder& unreadable);

// At most `capacity` of them. They are valid until `kept_nodes` changes.
Result<PoolVector<CategoryCandidate>> BuildCategoryCandidates(
    OptionKind kind, std::span<const OptionCandidate> options, KeptNodes& kept_nodes,
    BbsTable bbs_table, size_t capacity);

}  // namespace qv::boot_order
