// The full path's work on one stored order.
#pragma once

#include "drivers/boot-order/marshal_text.h"

namespace qv::boot_order {

class OrderBuilder {
 public:
  OrderBuilder(OptionKind kind, OrderRecordCache& settings, OrdinalCounterTable& ordinals)
      : kind_(kind), settings_(settings), ordinals_(ordinals) {}

  // Settles the categories, the stored order and BootOrder, and publishes the order's texts. A
  // write that fails is passed over, but the stored order is written only once BootOrder follows
  // it. A lack of memory ends the build, so that the order is never judged by lists that are
  // incomplete. A stored order that cannot be read is left as it is, and so is BootOrder. BootOrder
  // puts the entries of the other kind in `other_order`, unless null: what this boot settled for
  // them, whether or not it could be stored.
  Status Build(BbsTable bbs_table = {}, const BootOrderRecord* other_order = nullptr);

  OptionKind kind() const { return kind_; }
  bool was_built() const { return was_built_; }
  // The order that the last build decided, whether or not it could be stored; null when the build
  // failed before that.
  const BootOrderRecord* settled() const { return settled_ ? &*settled_ : nullptr; }
  // Those of the last build; none before it.
  const Candidates& candidates() const { return candidates_; }

 private:
  Status GatherCandidates(BbsTable bbs_table);
  Result<BootOrderRecord> SettleRecord(const BootOrderRecord& stored,
                                       const BootOrderRecord* other_order);
  Result<LoadOptions> ReadOtherOptions(const BootOrderRecord& record) const;
  Status PublishMarshalText(std::span<const LoadOptionRecord> entries);

  OptionKind kind_;
  OrderRecordCache& settings_;
  OrdinalCounterTable& ordinals_;
  bool was_built_ = false;
  std::optional<BootOrderRecord> settled_;
  KeptNodes kept_nodes_;
  Candidates candidates_;
  size_t category_capacity_ = BootOrderRecord::kCapacity;
  MarshalNames marshal_names_;
};

}  // namespace qv::boot_order
