#include "drivers/platform-tables/ledgerstone/ledgerstone.h"

#include "drivers/platform-tables/ledgerstone/identity.h"
#include "drivers/platform-tables/ledgerstone/records.h"
#include "drivers/platform-tables/ledgerstone/strings.h"
#include "lib/uefi/dxe/smbios.h"
#include "lib/uefi/protocols.h"
#include "qv/platform_services.h"

namespace qv::ledgerstone {
namespace {

constexpr Guid kSmbiosStringsPackageList = "67FA951E-4FA2-9F4E-A658-4DBD954AC22E"_guid;

constexpr std::array kSmbiosRecordTable = {
    FillBiosInformation,    FillSystemInformation, FillBaseboardInformation,
    FillChassisInformation, FillOemStrings,        FillLanguageInformation,
};

}  // namespace

// Others wait for the marker, so it is installed however many of the records could be made.
Status Ledgerstone::Start() {
  Ignore(strings_.Add(kSmbiosStringsPackageList, {strings::kPackages}));
  const Identity identity = CollectIdentity(GetManufacturerName());
  PublishIdentity(identity);
  for (const auto fill : kSmbiosRecordTable) {
    if (const Result<PoolBytes> record = fill(identity)) Ignore(AddSmbiosRecord(*record));
  }
  return InstallMarker<SmbiosRecordsReadyProtocol>();
}

Result<PoolText> Ledgerstone::GetManufacturerName() const {
  if (!strings_.handle()) return Status::kNotFound;
  return GetHiiString(strings_.handle(), strings::kManufacturer);
}

}  // namespace qv::ledgerstone
