#include "drivers/boot-order/order_builder.h"

#include "drivers/boot-order/order_rules.h"
#include "drivers/boot-order/published_texts.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/uefi/variables.h"

namespace qv::boot_order {
namespace {

Status AppendIfReadable(LoadOptions& options, OptionNumber number) {
  std::optional<LoadOptionRecord> option = TRY(ReadOptionIfReadable(number));
  return option ? options.Append(*std::move(option)) : Status::kSuccess;
}

// The readable options of the record's entries, in slot order.
Result<LoadOptions> ReadEntries(const BootOrderRecord& record) {
  LoadOptions options;
  for (size_t slot = 0; slot < EntryCount(record); ++slot) {
    TRY(AppendIfReadable(options, record.option[slot]));
  }
  return options;
}

// A variable that is too long counts as empty, and so is rebuilt. It keeps its switch, as does any
// broken record: with the list switched off, nothing would boot. Nothing when it cannot be read
// just now: it may well be there, and must be neither rebuilt nor written over.
Result<std::optional<BootOrderRecord>> ReadRecordToSettle(OptionKind kind) {
  if (Result<BootOrderRecord> whole = ReadVariable(StoredOrderVariable(kind))) {
    return std::optional(*whole);
  }
  const std::optional<BootOrderRecord> cut = TRY(IfAvailable(ReadStoredOrderOrEmpty(kind)));
  if (!cut) return std::optional<BootOrderRecord>();
  return std::optional(BootOrderRecord{.list_enabled = cut->list_enabled});
}

}  // namespace

Status OrderBuilder::Build(BbsTable bbs_table, const BootOrderRecord* other_order) {
  settled_.reset();
  TRY(GatherCandidates(bbs_table));
  was_built_ = true;
  const std::optional<BootOrderRecord> stored = TRY(ReadRecordToSettle(kind_));
  if (!stored) {
    // The texts of the last order that was settled still hold, as on the fast path.
    Ignore(ReplayMarshalString(kind_));
    return ReplayDisk0Map(kind_);
  }
  const BootOrderRecord record = TRY(SettleRecord(*stored, other_order));
  const LoadOptions entries = TRY(ReadEntries(record));
  Ignore(PublishMarshalText(entries));
  return SaveDisk0Map(kind_, entries);
}

Status OrderBuilder::GatherCandidates(BbsTable bbs_table) {
  // Both point into the kept nodes, which are about to change.
  marshal_names_.Restore();
  candidates_ = {};

  TRY(KeepCategoryNodes(kind_, bbs_table, kept_nodes_));
  candidates_.options = TRY(BuildOptionCandidates(kind_, candidates_.unreadable));
  category_capacity_ =
      std::max(category_capacity_, kept_nodes_.size() + candidates_.options.size());
  candidates_.categories = TRY(BuildCategoryCandidates(kind_, candidates_.options, kept_nodes_,
                                                       bbs_table, category_capacity_));
  return Status::kSuccess;
}

Result<BootOrderRecord> OrderBuilder::SettleRecord(const BootOrderRecord& stored,
                                                   const BootOrderRecord* other_order) {
  const Variable<BootOrderRecord>& variable = StoredOrderVariable(kind_);
  BootOrderRecord record = stored;
  const LoadOptions other_options = TRY(ReadOtherOptions(record));
  const OptionOrder listed = TRY(ReadOrderVariable(OptionType::kBoot));
  const OrderFacts facts{.kind = kind_,
                         .categories = candidates_.categories,
                         .options = candidates_.options,
                         .kept_nodes = kept_nodes_,
                         .other_options = other_options,
                         .unreadable = candidates_.unreadable,
                         .listed = listed};
  const bool changed = ReconcileBootOrderRecord(record, facts);
  // What this boot has decided, also when a write below fails: the other kind's rewrite of
  // BootOrder must not bring back an order that the OS has changed.
  settled_ = record;
  if (!changed) return record;

  // BootOrder goes first. The next boot would take a BootOrder that is older than the stored order
  // for the OS's wish, and undo the user's order. A stored order that is older than BootOrder is
  // only applied again.
  const Result<bool> rewritten = SortBootOrderByRecords(kind_, record, other_order);
  if (rewritten.status() == Status::kOutOfResources) return rewritten.status();
  // The next boot tries again. So it does when the store is full: that is no lack of memory here.
  if (!rewritten.ValueOr(false)) return stored;
  Ignore(WriteVariable(variable, record));
  return record;
}

Result<LoadOptions> OrderBuilder::ReadOtherOptions(const BootOrderRecord& record) const {
  LoadOptions options;
  const auto add = [&](OptionNumber number) {
    if (FindCandidate(candidates_.options, number)) return Status::kSuccess;
    return AppendIfReadable(options, number);
  };
  for (size_t slot = 0; slot < EntryCount(record); ++slot) TRY(add(record.option[slot]));
  for (const CategoryCandidate& category : candidates_.categories) TRY(add(category.number()));
  return options;
}

Status OrderBuilder::PublishMarshalText(std::span<const LoadOptionRecord> entries) {
  TRY(marshal_names_.NumberMarshalNames(kind_, candidates_.categories));
  const PoolText text = TRY(BuildMarshalText(kind_, entries, candidates_.categories,
                                             settings_.LoadOrderRecords(), ordinals_));
  return SaveMarshalString(kind_, text);
}

}  // namespace qv::boot_order
