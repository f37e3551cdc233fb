#include "drivers/boot-order/list_questions.h"

#include "drivers/boot-order/list_entry.h"
#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "lib/ifr/browser_data.h"
#include "lib/uefi/protocols.h"
#include "qv/setup_callbacks.h"

namespace qv::boot_order {
namespace {

// The value in `args` is the entry's slot, counted from 1.
Status ToggleEntry(OptionKind kind, const SetupCallbackArgs* args) {
  if (!args || args->question_id != QuestionOf(kind) || !args->value) {
    return Status::kInvalidParameter;
  }
  Result<BootOrderRecord> record = ifr::GetBrowserData(StoredOrderVariable(kind));
  if (!record) return Status::kNotFound;
  const uint16_t value = args->value->u16;
  if (value < 1 || value > EntryCount(*record)) return Status::kInvalidParameter;
  const size_t slot = value - 1;

  const LoadOptionRecord option = TRY(ReadBootOptionByNumber(record->option[slot]));
  const Result<BootOptionsRecord> settings = ifr::GetBrowserData(kBootOptionsVariable);
  if (settings && !MayToggleEntry(kind, option, *settings)) return Status::kUnsupported;
  record->enabled[slot] = !record->enabled[slot];
  return ifr::SetBrowserData(StoredOrderVariable(kind), *record);
}

Status EFIAPI LegacyOrderQuestionCallback(SetupCallbackArgs* args) {
  return ToggleEntry(OptionKind::kLegacy, args);
}

Status EFIAPI UefiOrderQuestionCallback(SetupCallbackArgs* args) {
  return ToggleEntry(OptionKind::kUefi, args);
}

}  // namespace

Status RegisterListQuestions() {
  const auto* registry = TRY(Require<SetupCallbackRegistryProtocol>());
  TRY(registry->Register(kLegacyOrderQuestion, LegacyOrderQuestionCallback));
  TRY(registry->Register(kUefiOrderQuestion, UefiOrderQuestionCallback));
  if (auto* platform = Locate<PlatformBootListProtocol>()) {
    platform->OnListHandlersRegistered(platform);
  }
  return Status::kSuccess;
}

}  // namespace qv::boot_order
