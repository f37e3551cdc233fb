#include "drivers/setup-pages/platform_support.h"

#include "drivers/setup-pages/smm_requests.h"
#include "lib/uefi/protocols.h"
#include "lib/uefi/variables.h"
#include "qv/platform_support.h"

namespace qv::setup_pages {
namespace {

Result<PlatformInfoBlock> GetPlatformInfo() {
  PlatformInfoBlock info{};
  TRY(TRY(Require<PlatformInfoProtocol>())->GetPlatformInfo(&info));
  return info;
}

PlatformSupportRecord SupportFrom(const PlatformInfoBlock& info) {
  PlatformSupportRecord support{
      .primary_battery = info.primary_battery,
      .secondary_battery = info.secondary_battery,
      .management_engine = info.management_engine,
      .feature_8 = info.feature_8,
      .feature_9 = info.feature_9,
      .feature_11 = info.feature_11,
      .feature_12 = info.feature_12,
      .feature_14 = info.feature_14,
      .feature_15 = info.feature_15,
      .embedded_controller = info.embedded_controller,
      .raid = info.raid,
      .tpm = info.tpm,
      .tpm_changeable = info.tpm_changeable,
      .second_mac_address = info.second_mac_address,
      .feature_28 = info.feature_28,
      .feature_29 = info.feature_29,
      .feature_30 = info.feature_30,
      .first_mac_address = info.first_mac_address,
      .feature_35 = info.feature_35,
      .dust_filter = info.dust_filter,
      .feature_37 = info.feature_37,
      .panel = info.panel,
  };
  CopyMemBounded(support.legacy_ports, info.legacy_ports);
  CopyMemBounded(support.runtime_intrusion, info.runtime_intrusion);
  return support;
}

}  // namespace

void BuildPlatformSupport() {
  PlatformSupportRecord support{};
  if (const Result<PlatformInfoBlock> info = GetPlatformInfo()) {
    support = SupportFrom(*info);
    support.clear_password_jumper = SmmPlatformQuery(PlatformQuery::kHasClearPasswordJumper);
  }
  Ignore(WriteVariable(kPlatformSupportVariable, support));
}

Status RefreshPlatformSupport() {
  PlatformSupportRecord support{};
  const size_t size = TRY(ReadVariable(kPlatformSupportVariable.name,
                                       kPlatformSupportVariable.vendor, MutableBytesOf(support)));
  if (size != sizeof support) return Status::kBadBufferSize;
  const PlatformInfoBlock info = TRY(GetPlatformInfo());
  support.feature_32 = info.feature_32;
  support.feature_37 = info.feature_37;
  return WriteVariable(kPlatformSupportVariable, support);
}

}  // namespace qv::setup_pages
