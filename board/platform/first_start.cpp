// What a factory would have left in the variable store.
#include "board/languages.h"
#include "board/platform/services.h"
#include "board/settings/catalogue.h"
#include "lib/uefi/variables.h"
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
  CreateIfMissing(kFactoryConfigVariable, {u"3K6b7N.9B"});
  CreateIfMissing(kBuildIdVariable, {u"24WWQVRB001"});
  CreateIfMissing(kFactoryConfigFlagsVariable, {});
  CreateIfMissing(kBornOnDateVariable,
                  {.year = {'2', '0', '2', '4'}, .month = {'0', '7'}, .day = {'1', '5'}});
  CreateIfMissing(kTagsVariable, {.asset_tracking_number = u"ASSET-0001", .ownership_tag = u""});
}

}  // namespace

void CreateFirstStartVariables() {
  CreateFactoryData();
  Ignore(CreateSettingsOnFirstStart());
  Ignore(RestoreLostBootSettings());
  CreateIfMissing(kLanguageVariable, {"en-US"});
}

}  // namespace qv::board
