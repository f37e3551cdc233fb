#include "drivers/platform-tables/tabrivet/tabrivet.h"

#include "drivers/platform-tables/tabrivet/hardware_signature.h"
#include "drivers/platform-tables/tabrivet/table_loader.h"
#include "lib/uefi/driver.h"

namespace qv::tabrivet {
namespace {

// Private to this driver, and only ever signalled.
struct RegionPatchTrigger {
  static constexpr Guid kGuid = "4CEF1DAD-0F85-4D6C-92AE-C91D283D5D4D"_guid;
};

}  // namespace

Status Tabrivet::Start() {
  tables_ = TRY(PublishedTables::Open());
  Ignore(PublishLegacyPortRegion());
  TRY(service_.Install(&kService));
  // Event groups came with UEFI 2.0.
  if (System().header.revision < kUefiRevision2) return Status::kUnsupported;
  TRY(ready_to_boot_.JoinGroup(kReadyToBootEventGroupGuid,
                               Bind<&Tabrivet::OnReadyToBootTriggerRegionPatch>(this)));
  return end_of_dxe_.JoinGroup(kEndOfDxeEventGroupGuid,
                               Bind<&Tabrivet::UpdateFacsHardwareSignature>(this), Tpl::kNotify);
}

Status Tabrivet::LoadAcpiTables(AcpiTablePatchProtocol*, const Guid* file, Boolean write_oem_fields,
                                uint32_t number, AcpiTableCallback callback) {
  if (!file) return Status::kInvalidParameter;
  return LoadAcpiTablesFromFile(Instance<Tabrivet>().tables_, *file,
                                {write_oem_fields, number, callback});
}

Status Tabrivet::RegisterRegionPatch(AcpiTablePatchProtocol*, uint32_t name, uint32_t address,
                                     uint32_t length) {
  return Instance<Tabrivet>().patches_.Register({name, address, length});
}

Status Tabrivet::UnregisterRegionPatch(AcpiTablePatchProtocol*, uint32_t name, uint32_t address,
                                       uint32_t length) {
  return Instance<Tabrivet>().patches_.Unregister({name, address, length});
}

Status Tabrivet::PublishLegacyPortRegion() {
  return patches_.Register(TRY(legacy_ports_.Create()));
}

// Other components may still load tables and register regions in their own ready-to-boot
// notifications. A notification that is queued now runs after all of those.
void Tabrivet::OnReadyToBootTriggerRegionPatch() {
  ready_to_boot_.Close();
  const Status watching =
      patch_trigger_.WatchProtocol<RegionPatchTrigger>(Bind<&Tabrivet::ApplyRegionPatches>(this));
  // Patching too early for some is better than leaving every region at a made-up address.
  if (watching.IsError() || SignalNamedEvent<RegionPatchTrigger>().IsError()) ApplyRegionPatches();
}

void Tabrivet::ApplyRegionPatches() {
  patch_trigger_.Close();
  patches_.ApplyTo(tables_);
}

void Tabrivet::UpdateFacsHardwareSignature() {
  end_of_dxe_.Close();
  const std::optional<PublishedTable> facs = tables_.Find(kFacsSignature);
  if (!facs || facs->bytes.size() < sizeof(FacsHeader)) return;
  auto header = LoadRecord<FacsHeader>(facs->bytes);
  header.hardware_signature = ComputeHardwareSignature();
  CopyMemBounded(facs->bytes, BytesOf(header));
  Ignore(tables_.Reinstall(*facs));
}

}  // namespace qv::tabrivet
