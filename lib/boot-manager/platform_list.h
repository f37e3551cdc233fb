// The platform's boot-device categories and its description exclusions.
#pragma once

#include "lib/boot-manager/load_option.h"
#include "qv/boot_devices.h"

namespace qv {

// The platform's own nodes of one kind, in list order; none when the protocol or the list is
// absent.
class PlatformNodes {
 public:
  class Iterator {
   public:
    explicit Iterator(ListEntry* link) : link_(link) {}

    // The link is the first member of its node.
    BootCategoryNode& operator*() const { return *reinterpret_cast<BootCategoryNode*>(link_); }
    Iterator& operator++() {
      link_ = link_->next;
      return *this;
    }
    bool operator==(const Iterator&) const = default;

   private:
    ListEntry* link_;
  };

  explicit PlatformNodes(OptionKind kind);

  Iterator begin() const { return Iterator(head_ ? head_->next : nullptr); }
  Iterator end() const { return Iterator(head_); }
  bool empty() const { return begin() == end(); }

 private:
  ListEntry* head_ = nullptr;
};

// Whether the platform has a node of that key which stands for an option of its own.
bool HasOwnOptionNode(OptionKind kind, uint16_t key);

// Whether the platform wants this UEFI option left alone.
bool IsDescriptionExcluded(const LoadOptionRecord& option);

}  // namespace qv
