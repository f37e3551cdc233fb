#include "drivers/setup-pages/identifiers.h"

#include "drivers/setup-pages/forms/ids.h"
#include "drivers/setup-pages/smm_requests.h"
#include "drivers/setup-pages/strings.h"
#include "drivers/setup-pages/text_editor.h"
#include "lib/driver-support/message_box.h"
#include "lib/ifr/browser_data.h"
#include "lib/ifr/config_string.h"
#include "qv/factory.h"
#include "qv/settings.h"

namespace qv::setup_pages {
namespace {

// One character less than the record has room for.
constexpr size_t kBuildIdCapacity = 55;

template <class Record, size_t kCapacity>
Status EditField(const DriverStrings& texts, const Variable<Record>& varstore,
                 char16_t (Record::*field)[kCapacity], StringId title,
                 size_t capacity = kCapacity) {
  Record record = TRY(ifr::GetBrowserData(varstore));
  TRY(EditTextDialog(texts, std::span(record.*field).first(capacity), title));
  return ifr::SetBrowserData(varstore, record);
}

Result<Guid> ParseUuid(Text digits) {
  Guid uuid{};
  const bool complete = ifr::HexToBytes(digits, uuid.bytes).ValueOr(0) == sizeof uuid;
  if (!complete || uuid == kBlankUuid || uuid == Guid{}) return Status::kInvalidParameter;
  return uuid;
}

}  // namespace

Status OnEditOwnerTags(Session& session, QuestionId question) {
  if (question == kOwnershipTagQuestion) {
    return EditField(session.strings, kTagsVariable, &TagsRecord::ownership_tag,
                     strings::kOwnershipTag);
  }
  return EditField(session.strings, kTagsVariable, &TagsRecord::asset_tracking_number,
                   strings::kAssetTrackingNumber);
}

Status OnEditBuildId(Session& session, QuestionId) {
  return EditField(session.strings, kBuildIdVariable, &BuildIdRecord::text, strings::kBuildId,
                   kBuildIdCapacity);
}

Status OnEditMachineData(Session& session, QuestionId question) {
  const auto edit = [&](auto field, StringId title) {
    return EditField(session.strings, kMudVariable, field, title);
  };
  switch (question) {
    case kSerialNumberQuestion:
      return edit(&MudRecord::serial_number, strings::kSerialNumber);
    case kSkuNumberQuestion:
      return edit(&MudRecord::sku_number, strings::kSkuNumber);
    case kProductFamilyQuestion:
      return edit(&MudRecord::family, strings::kProductFamily);
    case kBoardSerialNumberQuestion:
      return edit(&MudRecord::baseboard_serial_number, strings::kBoardSerialNumber);
    case kProductNameQuestion:
      return edit(&MudRecord::product_name, strings::kProductName);
    default:
      return Status::kInvalidParameter;
  }
}

Status OnEditFeatureByte(Session& session, QuestionId) {
  FactoryConfigRecord record = TRY(ifr::GetBrowserData(kFactoryConfigVariable));
  TRY(EditTextDialog(session.strings, record.text, strings::kFeatureByte, ClearHint::kHidden));
  const PoolText text = TRY(PoolText::CopyOf(SlotText(record.text)));
  if (SmmSendFactoryWrite(FactoryWriteKind::kCheckFeatureByte, text).IsError()) {
    Ignore(ShowMessageDialog(session.strings, strings::kFeatureByte, {strings::kInvalidFeatureByte},
                             strings::kOk));
    return Status::kCrcError;
  }
  return ifr::SetBrowserData(kFactoryConfigVariable, record);
}

Status OnEditSmbiosUuid(Session& session, QuestionId) {
  const Guid current = TRY(ifr::GetBrowserData(kUuidOverrideVariable));
  std::array<char16_t, 2 * sizeof(Guid) + 1> digits{};
  if (current != kBlankUuid) StoreInSlot(digits, TRY(ifr::BytesToHex(current.bytes)));
  TRY(EditTextDialog(session.strings, digits, strings::kSmbiosUuid));
  return ifr::SetBrowserData(kUuidOverrideVariable, TRY(ParseUuid(SlotText(digits))));
}

}  // namespace qv::setup_pages
