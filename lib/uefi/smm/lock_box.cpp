#include "lib/uefi/smm/lock_box.h"

#include "lib/uefi/smm/services.h"

namespace qv {
namespace {

ListEntry* FindLockBoxList() {
  for (const auto& entry : std::span(Smm().configuration_tables, Smm().configuration_table_count)) {
    if (entry.guid == LockBoxTable::kGuid) return static_cast<LockBoxTable*>(entry.table)->boxes;
  }
  return nullptr;
}

}  // namespace

LockBoxLink::~LockBoxLink() {
  const ListEntry& link = record_.link;
  if (!link.next) return;
  link.previous->next = link.next;
  link.next->previous = link.previous;
}

void LockBoxLink::Join(const Guid& guid, const void* original, MutableBytes copy) {
  ListEntry* head = FindLockBoxList();
  if (!head) return;
  record_ = {.signature = LockBoxRecord::kSignature,
             .guid = guid,
             .original = original,
             .size = copy.size(),
             .copy = copy.data(),
             .link = {.next = head, .previous = head->previous}};
  head->previous->next = &record_.link;
  head->previous = &record_.link;
}

}  // namespace qv
