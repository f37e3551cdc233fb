#include "drivers/setup-pages/dispatch.h"

#include "drivers/setup-pages/actions.h"
#include "drivers/setup-pages/defaults.h"
#include "drivers/setup-pages/forms/ids.h"
#include "drivers/setup-pages/identifiers.h"
#include "drivers/setup-pages/panelry.h"
#include "drivers/setup-pages/passwords.h"
#include "lib/uefi/driver.h"
#include "lib/uefi/variables.h"
#include "qv/platform.h"

namespace qv::setup_pages {
namespace {

using Handler = Status(Session& session, QuestionId question);

// What the registry calls in place of `kHandler`.
template <Handler* kHandler>
Status EFIAPI Serve(SetupCallbackArgs* args);

struct HandlerRow {
  QuestionId question;
  QuestionHandler serve;
};

constexpr HandlerRow kHandlerTable[] = {
    {kSystemDiagnosticsQuestion, Serve<OnSystemDiagnostics>},
    {kFirmwareUpdateLocalQuestion, Serve<OnFirmwareUpdateLocal>},
    {kSaveCustomDefaultsQuestion, Serve<OnSaveCustomDefaults>},
    {kApplyCustomDefaultsQuestion, Serve<OnApplyCustomDefaults>},
    {kApplyFactoryDefaultsQuestion, Serve<OnApplyFactoryDefaults>},
    {kRestoreSecurityQuestion, Serve<OnRestoreSecurityDefaults>},
    {kRestoreSecurityYesQuestion, Serve<OnRestoreSecurityDefaults>},
    {kIgnoreChangesQuestion, Serve<OnIgnoreChangesAndExit>},
    {kSaveChangesQuestion, Serve<OnSaveChangesAndExit>},
    {kAssetTrackingNumberQuestion, Serve<OnEditOwnerTags>},
    {kOwnershipTagQuestion, Serve<OnEditOwnerTags>},
    {kCreateAdminPasswordQuestion, Serve<OnCreateAdminPassword>},
    {kCreatePowerOnPasswordQuestion, Serve<OnCreatePowerOnPassword>},
    {kChangeAdminPasswordQuestion, Serve<OnChangeAdminPassword>},
    {kChangePowerOnPasswordQuestion, Serve<OnChangePowerOnPassword>},
    {kOptionRomPolicyQuestion, Serve<OnOptionRomLaunchPolicy>},
    {kOptionRomManagementQuestion, Serve<OnOptionRomManagement>},
    {kFastBootQuestion, Serve<OnFastBootChanged>},
    {kFeatureByteQuestion, Serve<OnEditFeatureByte>},
    {kBuildIdQuestion, Serve<OnEditBuildId>},
    {kSerialNumberQuestion, Serve<OnEditMachineData>},
    {kSkuNumberQuestion, Serve<OnEditMachineData>},
    {kProductFamilyQuestion, Serve<OnEditMachineData>},
    {kBoardSerialNumberQuestion, Serve<OnEditMachineData>},
    {kProductNameQuestion, Serve<OnEditMachineData>},
    {kSmbiosUuidQuestion, Serve<OnEditSmbiosUuid>},
    {kWakeOnLanQuestion, Serve<OnWakeOnLanChanged>},
};

bool IsQuestionOf(QuestionHandler serve, QuestionId question) {
  return std::any_of(
      std::begin(kHandlerTable), std::end(kHandlerTable),
      [&](const HandlerRow& row) { return row.question == question && row.serve == serve; });
}

template <Handler* kHandler>
Status EFIAPI Serve(SetupCallbackArgs* args) {
  if (!args || !IsQuestionOf(Serve<kHandler>, args->question_id)) return Status::kInvalidParameter;
  return kHandler(Instance<Panelry>().session(), args->question_id);
}

}  // namespace

void RegisterHandlers(const SetupCallbackRegistryProtocol& registry) {
  for (const HandlerRow& row : kHandlerTable) {
    if (row.question == kWakeOnLanQuestion && !ThisPlatform().has_wake_on_lan_handler) continue;
    Ignore(registry.Register(row.question, row.serve));
  }
}

Status DispatchQuestion(SetupCallbackArgs args) {
  if (ReadVariable(kIsTextModeUefiDriverVariable).ValueOr(false)) return Status::kUnsupported;
  const auto* registry = TRY(Require<SetupCallbackRegistryProtocol>());
  Status status = Status::kSuccess;
  for (bool more = true; more;) {
    QuestionHandler handler = nullptr;
    const Status found = registry->GetHandler(args.question_id, &handler);
    more = found == SetupCallbackRegistryProtocol::kAnotherFollows;
    if (more || found == Status::kSuccess) status = handler(&args);
  }
  return status;
}

}  // namespace qv::setup_pages
