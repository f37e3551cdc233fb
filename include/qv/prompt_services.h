// The platform's services around a prompt. Each is optional.
#pragma once

#include "uefi/base.h"

namespace qv {

// Brackets a full-screen prompt. A driver names itself with a GUID of its own.
struct UiSessionProtocol {
  static constexpr Guid kGuid = "E3941D4A-4383-4842-A7AF-C728FEB92F15"_guid;
  Status(EFIAPI* Begin)(const Guid* client);
  Status(EFIAPI* End)(const Guid* client);
};

struct PromptBypassProtocol {
  static constexpr Guid kGuid = "D8D19EF7-E566-4294-8DF9-A7F569694C22"_guid;
  // True when a pending request must be accepted without asking.
  Boolean(EFIAPI* IsBypassed)();
};

struct AudioAlertProtocol {
  static constexpr Guid kGuid = "B4E3E727-A140-4F8E-BCD5-2D71D3DD5241"_guid;
  void(EFIAPI* FailureBeep)();
  void(EFIAPI* SuccessBeep)();
  void(EFIAPI* PromptBeep)();
};

enum class SystemState : uint32_t { kUnknown = 0, kRunning = 1, kWaitingForUser = 2 };

// Lets factory equipment see, in the factory dialog mode, that a machine needs attention.
struct SystemStateNotifyProtocol {
  static constexpr Guid kGuid = "7B7BD436-0B63-453B-8BB4-0BF45E7F8283"_guid;
  Status(EFIAPI* GetState)(SystemState* state);
  Status(EFIAPI* SetState)(const SystemState* state);
};

}  // namespace qv
