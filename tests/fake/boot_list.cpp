#include "tests/fake/boot_list.h"

#include "tests/fake/protocols.h"

namespace qv::fake {
namespace {

ListEntry* Link(ListEntry& head, std::list<BootList::Category>& categories) {
  head = {&head, &head};
  for (auto& [node, path] : categories) {
    node.device_path = reinterpret_cast<const DevicePathProtocol*>(path.data());
    node.link = {&head, head.previous};
    head.previous->next = &node.link;
    head.previous = &node.link;
  }
  return &head;
}

}  // namespace

BootList::Category BootList::MakeCategory(uint64_t key, Blob path, uint8_t category_mask) {
  return {{.key = key,
           .sort_key = key,
           .category_mask = category_mask,
           .node_enabled = true,
           .own_option = true},
          std::move(path)};
}

void BootList::Install() {
  told_of_list_handlers = false;
  exclusions_ = {excluded_descriptions.data(), excluded_descriptions.size()};
  protocol.OnListHandlersRegistered = kMember<&BootList::OnListHandlersRegistered>;
  protocol.legacy_nodes = Link(legacy_head_, legacy);
  protocol.uefi_nodes = Link(uefi_head_, uefi);
  protocol.excluded_descriptions = &exclusions_;
  Protocols::Get().Remove<PlatformBootListProtocol>();
  Protocols::Get().Install(&protocol);
}

}  // namespace qv::fake
