#include "drivers/setup-pages/defaults.h"

#include "drivers/setup-pages/administrator.h"
#include "drivers/setup-pages/passwords.h"
#include "lib/ifr/browser_data.h"
#include "lib/ifr/form_sets.h"
#include "lib/uefi/dxe/pcd.h"
#include "lib/uefi/dxe/services.h"
#include "lib/uefi/format.h"
#include "lib/uefi/variables.h"
#include "qv/setup_defaults.h"
#include "qv/token_spaces.h"

namespace qv::setup_pages {
namespace {

using RequestKind = decltype(&SetupDefaultsProtocol::ApplyFactoryDefaultsRequest);

// The request points to `entry`. The credential's size travels apart from it, in a PCD.
Result<SetupDefaultsRequest> BuildDefaultsRequest(SetupDefaultsEntry& entry, Bytes credential) {
  entry = {.item = SetupDefaultsEntry::kCredentialItem};
  if (!credential.empty()) {
    entry.data = credential.data();
    TRY(SetPcd<uint32_t>(kSetupPcdTokenSpaceGuid, kDefaultsDataSizeToken, credential.size()));
  }
  return SetupDefaultsRequest{.count = 1, .entries = &entry};
}

Status SendDefaultsRequest(RequestKind kind, Bytes credential = {}) {
  const auto* service = TRY(Require<SetupDefaultsProtocol>());
  SetupDefaultsEntry entry{};
  const SetupDefaultsRequest request = TRY(BuildDefaultsRequest(entry, credential));
  return (service->*kind)(&request);
}

Result<PoolText> MakeCustomDefaultsName(Text varstore) {
  return FormatPool(u"%s%s", varstore, kCustomDefaultsSuffix);
}

// The browser carries only the bytes that questions are bound to. The others keep their stored
// value, or applying the copy would wipe them.
Status CopyAsCustomDefault(const ifr::Varstore& varstore) {
  PoolBytes value = TRY(ifr::StoredValueOf(varstore));
  TRY(ifr::GetBrowserData(varstore.name, varstore.vendor, value));
  return WriteVariable(TRY(MakeCustomDefaultsName(varstore.name)), varstore.vendor,
                       kBootServiceAccess, value);
}

// A set of copies that is incomplete for lack of memory must not replace the saved defaults.
Status SaveCustomDefaults() {
  const ifr::VarstoreList varstores = TRY(ifr::CollectFormSets());
  for (const ifr::Varstore& varstore : varstores) {
    if (CopyAsCustomDefault(varstore) == Status::kOutOfResources) return Status::kOutOfResources;
  }
  return SendDefaultsRequest(&SetupDefaultsProtocol::SaveCustomDefaultsRequest);
}

bool RestoreSecurityDefaults(const DriverStrings& texts) {
  const Result<SecretText> password = AuthenticateAdministrator(texts);
  if (!password) return false;
  FinishPasswordChanges(false);
  return SendDefaultsRequest(&SetupDefaultsProtocol::RestoreSecurityDefaultsRequest,
                             password->bytes()) == Status::kSuccess;
}

}  // namespace

Status OnSaveCustomDefaults(Session&, QuestionId) {
  Ignore(SaveCustomDefaults());
  return Status::kSuccess;
}

Status OnApplyCustomDefaults(Session&, QuestionId) {
  Ignore(SendDefaultsRequest(&SetupDefaultsProtocol::ApplyCustomDefaultsRequest));
  ResetSystem(ResetType::kCold);
}

Status OnApplyFactoryDefaults(Session&, QuestionId) {
  Ignore(SendDefaultsRequest(&SetupDefaultsProtocol::ApplyFactoryDefaultsRequest));
  ResetSystem(ResetType::kCold);
}

Status OnRestoreSecurityDefaults(Session& session, QuestionId) {
  if (RestoreSecurityDefaults(session.strings)) ResetSystem(ResetType::kCold);
  return Status::kSuccess;
}

}  // namespace qv::setup_pages
