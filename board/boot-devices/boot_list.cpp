#include "board/boot-devices/boot_list.h"

#include "board/boot-devices/strings.h"
#include "board/chipset.h"

namespace qv::board {
namespace {

constexpr Guid kStringsGuid = "B3A91E6D-07C4-4F52-8D1B-E96F2A40C785"_guid;

// The board has nothing to do at either moment.
void EFIAPI OnSystemLocked(size_t) {}
void EFIAPI OnListHandlersRegistered(PlatformBootListProtocol*) {}

void AppendToList(ListEntry& head, ListEntry& link) {
  link = {.next = &head, .previous = head.previous};
  head.previous->next = &link;
  head.previous = &link;
}

}  // namespace

template <class... Nodes>
Status BootList::Add(ListEntry& list, const Category& category, const Nodes&... nodes) {
  TRY(entries_.Append(TRY(PoolPtr<Entry>::Make())));
  auto& [node, path] = *entries_.back();
  path = TRY(OwnedDevicePath::Join(kPciRoot, nodes...));
  // Stored options carry the key, so a new category goes after all the others.
  node.key = node.sort_key = entries_.size();
  node.device_path = path.get();
  node.description_handle = strings_.handle();
  node.description_id = category.description;
  node.category_mask = category.mask;
  node.node_enabled = true;
  node.own_option = category.keeps_its_place;
  node.marshal_name = category.marshal_name;
  node.marshal_index = 1;
  AppendToList(list, node.link);
  return Status::kSuccess;
}

Status BootList::AddUefiCategories() {
  ListEntry& list = uefi_nodes_;
  TRY(Add(list, {strings::kHardDrive, u"HDD:SATA", kFixedCategory, true}, kSataController,
          kDiskPort));
  TRY(Add(list, {strings::kOpticalDrive, u"CDROM:SATA", kRemovableCategory, true}, kSataController,
          kOpticalPort));
  TRY(Add(list, {strings::kUsbDrive, u"HDD:USB", kRemovableCategory, true}, kUsbController));
  TRY(Add(list, {strings::kNetwork, u"NETWORK IPV4:EMBEDDED", kAnyCategory, false}, kNetworkCard,
          Ipv4Node{}));
  return Add(list, {strings::kNetwork, u"NETWORK IPV6:EMBEDDED", kAnyCategory, false}, kNetworkCard,
             Ipv6Node{});
}

// To a PC BIOS a USB stick is a hard disk, and a network card a removable device.
Status BootList::AddLegacyCategories() {
  ListEntry& list = legacy_nodes_;
  TRY(Add(list, {strings::kHardDrive, u"HDD:SATA", kFixedCategory, true}, kSataController,
          kDiskPort));
  TRY(Add(list, {strings::kOpticalDrive, u"CDROM:SATA", kRemovableCategory, true}, kSataController,
          kOpticalPort));
  TRY(Add(list, {strings::kUsbDrive, u"HDD:USB", kFixedCategory, true}, kUsbController));
  return Add(list, {strings::kNetwork, u"NETWORK:EMBEDDED", kRemovableCategory, false},
             kNetworkCard);
}

Status BootList::Start() {
  TRY(strings_.Add(kStringsGuid, {strings::kPackages}));
  TRY(AddUefiCategories());
  TRY(AddLegacyCategories());
  table_.OnSystemLocked = OnSystemLocked;
  table_.OnListHandlersRegistered = OnListHandlersRegistered;
  table_.legacy_nodes = &legacy_nodes_;
  table_.uefi_nodes = &uefi_nodes_;
  return installation_.Install(&table_);
}

}  // namespace qv::board
