#include "drivers/setup-pages/panelry.h"

#include "drivers/setup-pages/config_access.h"
#include "drivers/setup-pages/dispatch.h"
#include "drivers/setup-pages/display_flags.h"
#include "drivers/setup-pages/forms/ids.h"
#include "drivers/setup-pages/platform_support.h"
#include "drivers/setup-pages/string_references.h"
#include "drivers/setup-pages/strings.h"
#include "drivers/setup-pages/system_information.h"
#include "lib/uefi/driver.h"
#include "qv/setup_forms.h"
#include "qv/setup_front_end.h"

namespace qv::setup_pages {
namespace {

constexpr Guid kSetupMessageStringsGuid = "A0A3FEC9-FE9D-4CE7-8DB4-9C54F3F19E5A"_guid;

Panelry& Driver() { return Instance<Panelry>(); }

Status EFIAPI SetupExtractConfig(const HiiConfigAccessProtocol*, const char16_t* request,
                                 const char16_t** progress, char16_t** results) {
  if (!progress || !results) return Status::kInvalidParameter;
  if (!request) return Status::kNotFound;
  return ExtractVarstore(request, *progress, *results);
}

Status EFIAPI SetupRouteConfig(const HiiConfigAccessProtocol*, const char16_t* configuration,
                               const char16_t** progress) {
  if (!configuration || !progress) return Status::kInvalidParameter;
  return SaveVarstore(Driver().session(), configuration, *progress);
}

Status EFIAPI SetupCallback(const HiiConfigAccessProtocol* self, BrowserAction action,
                            QuestionId question, IfrType type, IfrTypeValue* value,
                            BrowserActionRequest* request) {
  if (const auto* registry = Locate<SetupCallbackRegistryProtocol>())
    Driver().RegisterHandlersOnce(*registry);
  return DispatchQuestion({self, action, question, type, value, request});
}

HiiHandle EFIAPI GetFormSetHiiHandle(const Guid* form_set) {
  return form_set ? Driver().form_sets().HandleOf(*form_set) : nullptr;
}

Status EFIAPI GetStringReference(SettingItem item, HiiHandle* handle, StringId* string_id) {
  if (!handle || !string_id || item > SettingItem::kHighest) return Status::kInvalidParameter;
  const FormString string = TRY(FindFormString(Driver().form_sets(), item));
  *handle = string.handle;
  *string_id = string.id;
  return Status::kSuccess;
}

constexpr HiiConfigAccessProtocol kConfigAccess{SetupExtractConfig, SetupRouteConfig,
                                                SetupCallback};

constexpr SetupFormSetHandleProtocol kFormSetHandles{
    .GetFormSetHiiHandle = GetFormSetHiiHandle,
    .end_label = kEndLabel,
    .boot_options_form = kBootOptionsForm,
    .legacy_list_label = kLegacyListLabel,
    .legacy_order_varstore = kLegacyOrderVarstore,
    .uefi_list_label = kUefiListLabel,
    .uefi_order_varstore = kUefiOrderVarstore,
};

constexpr SetupStringReferenceProtocol kStringReferences{GetStringReference};

}  // namespace

Panelry::Panelry() : session_{{kSetupMessageStringsGuid, strings::kPackages}} {}

Status Panelry::Start() {
  TRY(form_sets_.Install(kConfigAccess));
  Ignore(session_.strings.Add());
  Ignore(form_set_handles_.Install(&kFormSetHandles));
  Ignore(string_references_.Install(&kStringReferences, form_set_handles_.handle()));
  BuildPlatformSupport();
  CreateDisplayFlags();
  Ignore(setup_ready_.WatchProtocol<SetupReadyProtocol>(Bind<&Panelry::SystemInfoNotify>(this)));
  return end_of_dxe_.JoinGroup(kEndOfDxeEventGroupGuid,
                               Bind<&Panelry::RefreshPlatformSupportAtEndOfDxe>(this));
}

void Panelry::RegisterHandlersOnce(const SetupCallbackRegistryProtocol& registry) {
  if (!std::exchange(handlers_registered_, true)) RegisterHandlers(registry);
}

void Panelry::SystemInfoNotify() {
  setup_ready_.Close();
  ShowSystemInformation(form_sets_);
}

void Panelry::RefreshPlatformSupportAtEndOfDxe() {
  end_of_dxe_.Close();
  Ignore(RefreshPlatformSupport());
}

}  // namespace qv::setup_pages
