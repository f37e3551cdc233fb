// The platform's list of boot-device categories.
#pragma once

#include <list>

#include "qv/boot_devices.h"
#include "tests/fake/blob.h"
#include "tests/fake/component.h"

namespace qv::fake {

class BootList : public Component<BootList> {
 public:
  struct Category {
    // Its link and its device path are filled in by Install.
    BootCategoryNode node;
    Blob path;
  };

  // An enabled category with an option of its own, sorted by its key.
  static Category MakeCategory(uint64_t key, Blob path, uint8_t category_mask = kFixedCategory);

  // Needed again after a power cycle, and after a change of the lists.
  void Install();

  std::list<Category> uefi;
  std::list<Category> legacy;
  std::vector<const char16_t*> excluded_descriptions;
  PlatformBootListProtocol protocol{};
  bool told_of_list_handlers = false;

 private:
  void OnListHandlersRegistered() { told_of_list_handlers = true; }

  ListEntry uefi_head_{};
  ListEntry legacy_head_{};
  DescriptionExclusionList exclusions_{};
};

}  // namespace qv::fake
