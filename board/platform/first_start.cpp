// What a factory would have left in the variable store.
#include "board/languages.h"
#include "board/platform/services.h"
#include "lib/uefi/variables.h"
#include "qv/boot_order.h"
#include "qv/factory.h"
#include "qv/settings.h"

namespace qv::board {
namespace {

template <class Record>
void CreateIfMissing(const Variable<Record>& variable, const std::type_identity_t<Record>& record) {
  if (ReadVariable(variable).status() == Status::kNotFound) Ignore(WriteVariable(variable, record));
}

void CreateFactoryData() {
  CreateIfMissing(kMudVariable, {.serial_number = u"QV0000001",
                                 .sku_number = u"QV-REF#001",
                                 .family = u"QV Reference",
                                 .baseboard_serial_number = u"QVB0000001",
                                 .product_name = u"QV Reference Board",
                                 .system_uuid = kBlankUuid});
  CreateIfMissing(kUuidOverrideVariable, kBlankUuid);
  CreateIfMissing(kFactoryConfigVariable, {u"3K6b7N"});
  CreateIfMissing(kBuildIdVariable, {u"24WWQVRB001"});
  CreateIfMissing(kFactoryConfigFlagsVariable, {});
  CreateIfMissing(kBornOnDateVariable,
                  {.year = {'2', '0', '2', '4'}, .month = {'0', '7'}, .day = {'1', '5'}});
  CreateIfMissing(kTagsVariable, {.asset_tracking_number = u"ASSET-0001", .ownership_tag = u""});
}

// Without these nothing is eligible to boot.
void CreateBootSettings() {
  BootOrderRecord empty_order{};
  empty_order.list_enabled = true;
  CreateIfMissing(kUefiBootOrderVariable, empty_order);
  CreateIfMissing(kLegacyBootOrderVariable, empty_order);

  BootOptionsRecord boot_options{};
  boot_options.network_boot = kSettingOn;
  boot_options.cd_rom_boot = true;
  boot_options.usb_storage_boot = true;
  CreateIfMissing(kBootOptionsVariable, boot_options);

  SecurityOptionsRecord security_options{};
  security_options.minimum_password_length = 8;
  CreateIfMissing(kSecurityOptionsVariable, security_options);
}

}  // namespace

void CreateFirstStartVariables() {
  CreateFactoryData();
  CreateBootSettings();
  CreateIfMissing(kLanguageVariable, {"en-US"});
}

}  // namespace qv::board
