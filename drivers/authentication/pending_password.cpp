#include "drivers/authentication/pending_password.h"

#include "drivers/authentication/texts.h"
#include "drivers/authentication/users.h"
#include "lib/driver-support/prompt.h"
#include "qv/popup_dialog.h"

namespace qv::authentication {
namespace {

constexpr InputKey kAnswerKeys[] = {{ScanCode::kF1, 0}, {ScanCode::kF2, 0}};
constexpr size_t kAcceptIndex = 0;
constexpr size_t kRejectIndex = 1;

Result<TextList> QuestionLines(const DriverStrings& texts, const UserRecord& request) {
  TextList lines;
  const auto add = [&](StringId id) { return lines.Add(texts.GetPackageString(id).ValueOr({})); };
  if (IsUserRecordNamed(request, kPendingPowerOnPasswordName)) {
    TRY(add(strings::kPowerOnPasswordRequested));
  } else if (IsUserRecordNamed(request, kAdminPasswordName)) {
    TRY(add(strings::kAdminPasswordRequested));
  }
  for (const StringId id : {strings::kAcceptOrReject, strings::kEmptyLine, strings::kEmptyLine,
                            strings::kAcceptKey, strings::kRejectKey}) {
    TRY(add(id));
  }
  return lines;
}

}  // namespace

Status SettlePendingPassword(const PasswordAuthProtocol& table) {
  const PasswordStoreProtocol& store = *TRY(LocatePasswordStore());
  UserRecord request{};
  size_t size = sizeof request;
  size_t count = 0;
  TRY(store.FindUsers(kPendingPowerOnPasswordName, kLocalDomain, &size, &request, &count));
  if (count != 1) return Status::kSuccess;

  if (IsPromptBypassed() || table.ConfirmOsPasswordRequest(&request)) {
    return store.RenameUser(request.handle, kPowerOnPasswordName);
  }
  return store.RemoveUser(request.handle) ? Status::kSuccess : Status::kDeviceError;
}

Result<bool> AskToAcceptPassword(const DriverStrings& texts, const UserRecord& request) {
  const auto* popup = TRY(Require<PopupDialogProtocol>());
  const PoolText title = texts.GetPackageString(strings::kConfirmationTitle).ValueOr({});
  const TextList lines = TRY(QuestionLines(texts, request));

  const UiSession session(texts.guid());
  size_t answer = kRejectIndex;
  const Status status = popup->KeyDialogEx(title.c_str(), lines.list(), lines.size(), kAnswerKeys,
                                           std::size(kAnswerKeys), /*show_countdown=*/false,
                                           /*timeout_seconds=*/0, &answer, /*skip=*/true);
  return status == Status::kSuccess && answer == kAcceptIndex;
}

}  // namespace qv::authentication
