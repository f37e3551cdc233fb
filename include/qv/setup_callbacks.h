// Question handlers. Any driver can serve a question of the setup forms through the registry.
#pragma once

#include "qv/settings.h"
#include "uefi/base.h"
#include "uefi/hii.h"
#include "uefi/variable.h"

namespace qv {

// The arguments of the form browser's callback.
struct [[gnu::packed]] SetupCallbackArgs {
  const HiiConfigAccessProtocol* config_access;
  BrowserAction action;
  QuestionId question_id;
  IfrType type;
  IfrTypeValue* value;
  BrowserActionRequest* action_request;
};
static_assert(sizeof(SetupCallbackArgs) == 35 && offsetof(SetupCallbackArgs, question_id) == 16 &&
              offsetof(SetupCallbackArgs, value) == 19);

using QuestionHandler = Status(EFIAPI*)(SetupCallbackArgs* args);

struct SetupCallbackRegistryProtocol {
  static constexpr Guid kGuid = "EE63CE96-B809-41D5-AB97-FC978DA526F0"_guid;
  // GetHandler's answer with a handler that is not the question's last: ask again for the next.
  static constexpr Status kAnotherFollows = Status::kVolumeFull;

  Status(EFIAPI* Register)(uint64_t question_id, QuestionHandler handler);
  UnusedSlot unused_1;
  // Gives a handler with kSuccess or kAnotherFollows; any other status means that there is none.
  Status(EFIAPI* GetHandler)(uint64_t question_id, QuestionHandler* handler);
};

// While it is set, no question is dispatched.
inline constexpr Variable<Boolean> kIsTextModeUefiDriverVariable{u"QV_IsTextModeUefiDriver",
                                                                 kSettingsVariableGuid};

}  // namespace qv
