#include "drivers/boot-order/boot_name_list.h"

namespace qv::boot_order {

Status BootNameList::Add(const char16_t* name, size_t capacity) {
  if (!name || capacity == 0) return Status::kInvalidParameter;
  size_t length = 0;
  while (length < capacity && name[length] != 0) ++length;
  const Text fitting = length < capacity ? Text(name, length) : Text();
  return names_.Append(TRY(PoolText::CopyOf(fitting)));
}

bool BootNameList::Contains(const char16_t* name) const {
  return name &&
         std::ranges::any_of(names_, [&](const PoolText& listed) { return listed.view() == name; });
}

}  // namespace qv::boot_order
