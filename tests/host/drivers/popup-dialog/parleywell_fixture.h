#pragma once

#include "drivers/popup-dialog/parleywell.h"
#include "qv/factory.h"
#include "qv/platform_services.h"
#include "qv/token_spaces.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::popup_dialog {

using namespace fake;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class ParleywellTest : public FirmwareTest {
 protected:
  ParleywellTest() { PowerOn(); }

  void PowerOn() {
    dialogs.Install();
    services.Install();
    EXPECT_OK(firmware.Load<Parleywell>());
  }

  void EnterFactoryDialogMode() {
    firmware.variables.Set(kFactoryConfigFlagsVariable, {.factory_dialogs = true});
    firmware.pcds.Set<bool>(0x1EE, true);
  }

  const PopupDialogProtocol& Popup() { return *firmware.protocols.Find<PopupDialogProtocol>(); }
  std::vector<uint64_t> PromptFlagHistory() {
    return firmware.pcds.History({kUiPcdTokenSpaceGuid, 0x20000022});
  }

  MessageDialogs dialogs;
  PromptServices services;
  Console& console = firmware.console;
};

}  // namespace qv::popup_dialog
