// The text form of an order for the configuration tool: a line for each entry, such as
// "HDD:SATA:1" or "NETWORK IPV4:EXPANSION:2(Disabled)".
#pragma once

#include "drivers/boot-order/candidates.h"
#include "lib/boot-manager/eligibility.h"

namespace qv::boot_order {

// The running ordinals of the entries that no node names. Both orders share them, and they never
// start again while the driver is loaded.
class OrdinalCounterTable {
 public:
  // Appends ":" and the next ordinal to a text that is one of the counted categories.
  Status AppendCategoryOrdinal(PoolText& text);

 private:
  struct Row {
    Text text;
    uint8_t counter = 0;
  };

  Row rows_[12] = {
      {u"HDD:SATA"},
      {u"HDD:EMBEDDED"},
      {u"HDD:EXPANSION"},
      {u"HDD:USB"},
      {u"CDROM:SATA"},
      {u"CDROM:USB"},
      {u"NETWORK:EMBEDDED"},
      {u"NETWORK IPV4:EMBEDDED"},
      {u"NETWORK IPV6:EMBEDDED"},
      {u"NETWORK:EXPANSION"},
      {u"NETWORK IPV4:EXPANSION"},
      {u"NETWORK IPV6:EXPANSION"},
  };
};

// Owns the names with an ordinal, which take the place of the plain ones in the nodes themselves.
class MarshalNames {
 public:
  // Nodes of one name count from 1, by their marshal index and then in list order. May reorder
  // `categories`.
  Status NumberMarshalNames(OptionKind kind, std::span<CategoryCandidate> categories);
  // Gives the nodes their plain names back, so that another build does not number them twice.
  void Restore();

 private:
  struct NumberedName {
    using IsRelocatable = void;

    BootCategoryNode* node;
    const char16_t* plain;
    PoolText numbered;
  };

  bool IsNumbered(const BootCategoryNode& node) const;
  Status NumberNodesCalled(Text name, std::span<const CategoryCandidate> categories);

  PoolVector<NumberedName> names_;
};

// `settings` is what the driver's cache gave, null included.
Result<PoolText> BuildMarshalText(OptionKind kind, std::span<const LoadOptionRecord> entries,
                                  std::span<const CategoryCandidate> categories,
                                  const OrderRecords* settings, OrdinalCounterTable& ordinals);

}  // namespace qv::boot_order
