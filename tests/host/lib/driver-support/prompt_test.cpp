#include "lib/driver-support/prompt.h"

#include "qv/factory.h"
#include "qv/token_spaces.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;
using testing::ElementsAre;

using PromptTest = FirmwareTest;

TEST_F(PromptTest, ABypassServiceWithoutAnInterfaceBypassesNothing) {
  firmware.protocols.InstallMarker<PromptBypassProtocol>();
  EXPECT_FALSE(IsPromptBypassed());
}

TEST_F(PromptTest, BeepsNeedBothBytesOfTheSetting) {
  PromptServices services;
  services.Install();
  for (const char* silent : {"0100", "0001", "01"}) {
    firmware.variables.SetData(kAudioAlertVariable, Hex(silent));
    PromptBeep();
  }
  firmware.variables.SetData(kAudioAlertVariable, Hex("0207"));
  OutcomeBeep(false);
  EXPECT_THAT(services.beeps, ElementsAre("failure"));
}

TEST_F(PromptTest, TheFactoryDialogModeNeedsTheFlagAndThisPlatformsPcd) {
  firmware.pcds.Set<bool>(0x166, true);
  firmware.platform = &kSecondPlatform;
  EXPECT_FALSE(IsFactoryDialogMode());

  Blob flags(26);
  flags[19] = 1;
  firmware.variables.SetData(kFactoryConfigFlagsVariable, flags);
  EXPECT_TRUE(IsFactoryDialogMode());
  firmware.platform = &kFirstPlatform;
  EXPECT_FALSE(IsFactoryDialogMode());
}

TEST_F(PromptTest, NestedPromptsKeepTheFlagUpUntilTheOuterOneEnds) {
  {
    const PromptFlagScope outer;
    const PromptFlagScope inner;
  }
  EXPECT_THAT(firmware.pcds.History({kUiPcdTokenSpaceGuid, 0x20000022}), ElementsAre(1, 1, 1, 0));
}

}  // namespace
}  // namespace qv
