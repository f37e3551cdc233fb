#include "tests/fake/tables.h"

#include "tests/fake/memory.h"

namespace qv::fake {

void Tables::Set(const Guid& guid, void* table) {
  std::erase_if(entries_, [&](const ConfigurationTable& entry) { return entry.guid == guid; });
  if (table) entries_.push_back({guid, table});
  system_->configuration_tables = entries_.data();
  system_->configuration_table_count = entries_.size();
}

void* Tables::Find(const Guid& guid) const {
  auto found = std::ranges::find(entries_, guid, &ConfigurationTable::guid);
  return found == entries_.end() ? nullptr : found->table;
}

void Tables::SetBootMode(BootMode mode) {
  boot_mode_ = mode;
  PublishHobs();
}

void Tables::AddHob(const Guid& name, BlobView payload) {
  constexpr size_t kAlignment = 8;
  Blob padded(payload.begin(), payload.end());
  padded.resize((padded.size() + kAlignment - 1) / kAlignment * kAlignment);
  const auto length = static_cast<uint16_t>(sizeof(GuidHob) + padded.size());
  guid_hobs_ = Join({guid_hobs_, BlobOf(GuidHob{{HobType::kGuidExtension, length}, name}), padded});
  PublishHobs();
}

void Tables::PowerOn(SystemTable& system) {
  system_ = &system;
  entries_.clear();
  on_dispatch = nullptr;
  dxe_services_ = {.Dispatch = kService<&Tables::Dispatch>};
  Set(DxeServicesTable::kGuid, &dxe_services_);
  guid_hobs_.clear();
  SetBootMode(BootMode::kFullConfiguration);
}

Status Tables::InstallConfigurationTable(const Guid* guid, void* table) {
  if (!guid) return Status::kInvalidParameter;
  if (!Find(*guid)) {
    if (!table) return Status::kNotFound;
    if (!Memory::Get().MayAllocate()) return Status::kOutOfResources;
  }
  Set(*guid, table);
  return Status::kSuccess;
}

Status Tables::Dispatch() { return on_dispatch ? on_dispatch() : Status::kNotFound; }

void Tables::PublishHobs() {
  const HandoffHob first{.header = {HobType::kHandoff, sizeof(HandoffHob)},
                         .boot_mode = boot_mode_};
  const HobHeader last{HobType::kEndOfList, sizeof(HobHeader)};
  hob_list_ = Join({BlobOf(first), guid_hobs_, BlobOf(last)});
  Set(kHobListGuid, hob_list_.data());
}

}  // namespace qv::fake
