#include "lib/uefi/dxe/smbios.h"

#include "lib/uefi/dxe/services.h"
#include "lib/uefi/protocols.h"

namespace qv {

SmbiosRecords& SmbiosRecords::operator++() {
  auto* smbios = Locate<SmbiosProtocol>();
  const SmbiosType* type = type_ ? &*type_ : nullptr;
  record_.reset();
  while (smbios && !record_) {
    const SmbiosHeader* header = nullptr;
    if (smbios->GetNext(smbios, &handle_, type, &header, nullptr).IsError()) break;
    record_ = SmbiosRecord::FromFirmware(header);
  }
  return *this;
}

std::optional<SmbiosRecord> FirstSmbiosRecord(SmbiosType type) {
  const SmbiosRecords records(type);
  if (records == records.end()) return std::nullopt;
  return *records;
}

Result<SmbiosHandle> AddSmbiosRecord(Bytes record) {
  auto* smbios = TRY(Require<SmbiosProtocol>());
  SmbiosHandle handle = kSmbiosHandleReserved;
  TRY(smbios->Add(smbios, ImageHandle(), &handle,
                  reinterpret_cast<const SmbiosHeader*>(record.data())));
  return handle;
}

}  // namespace qv
