// What the boot manager shows, and how a person or the OS asks it for something other than a boot.
#pragma once

#include "uefi/hii.h"

namespace qv::board {

enum class StartRequest { kNone, kContinue, kSetup, kRecovery };

// From the moment its hint shows, keys are kept until somebody reads them.
void ShowStartScreen();
void ClearScreenAndKeys();

// Clears the request in OsIndications, and tells the OS that it may make one.
StartRequest TakeOsRequest();
// From the keys pressed so far.
StartRequest ReadRequest();
StartRequest AwaitRequestDuringStartupDelay();
StartRequest AskWhatToDoWithoutBootDevice();

// Waits for Enter.
void ShowNotice(StringId message);
[[noreturn]] void StopWithMessage(StringId message);

}  // namespace qv::board
