#include "drivers/presence-confirm/attestry/attestry.h"

#include "qv/password_store.h"
#include "qv/token_spaces.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::attestry {
namespace {

using namespace fake;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr Guid kStringsGuid = "AC537401-0AF9-4A87-94A5-E68BCD0EE271"_guid;
constexpr size_t kAligned = 0x40000003;
constexpr size_t kHandled = 0x40000004;

template <size_t kRemoteUsers>
Status EFIAPI FindUsers(const char16_t* name, const char16_t* domain, size_t*, UserRecord*,
                        size_t* count) {
  *count = Text(name) == u"VaveRemoteUser" && Text(domain).empty() ? kRemoteUsers : 0;
  return Status::kSuccess;
}
constexpr PasswordStoreProtocol kEmptyStore{.FindUsers = FindUsers<0>};
constexpr PasswordStoreProtocol kStoreWithRemoteUser{.FindUsers = FindUsers<1>};

class AttestryTest : public FirmwareTest {
 protected:
  AttestryTest() {
    firmware.AtEveryPowerOn([this] {
      popups.Install();
      services.Install();
    });
    services.disable_requested = true;
  }

  void Trigger() { firmware.protocols.InstallMarker<PpiRequestTriggerProtocol>(); }
  bool Recorded(size_t token) {
    return firmware.pcds.Value<bool>({kSecurityRequestTokenSpaceGuid, token});
  }

  PopupDialogs popups;
  PromptServices services;
};

TEST_F(AttestryTest, AStateThatNeedsNoQuestionIsSettledAtLoad) {
  struct Case {
    bool requested, confirmed, disabled;
    std::vector<std::string> actions;
    size_t token;
  };
  const Case kCases[] = {
      {false, true, false, {"withdraw"}, kHandled}, {false, true, true, {"withdraw"}, kHandled},
      {false, false, true, {"enable"}, kAligned},   {false, false, false, {}, 0},
      {true, true, false, {"disable"}, kAligned},   {true, true, true, {}, 0},
  };
  for (const Case& test : kCases) {
    firmware.ReplaceMachine();
    services.disable_requested = test.requested;
    services.disable_confirmed = test.confirmed;
    services.prompts_disabled = test.disabled;
    ASSERT_OK(firmware.Load<Attestry>());
    Trigger();
    EXPECT_EQ(services.ppi_actions, test.actions);
    EXPECT_EQ(Recorded(kHandled), test.token == kHandled);
    EXPECT_EQ(Recorded(kAligned), test.token == kAligned);
  }
}

TEST_F(AttestryTest, EachTriggerAsksAndTheQuestionCannotBeSkipped) {
  services.prompts_disabled = true;
  firmware.protocols.Install(&kEmptyStore);
  popups.script = {kEscaped, kConfirmed};
  ASSERT_OK(firmware.Load<Attestry>());
  EXPECT_THAT(popups.popups, IsEmpty());

  Trigger();
  EXPECT_TRUE(Recorded(kHandled));
  Trigger();

  EXPECT_THAT(services.ppi_actions, ElementsAre("refuse", "accept"));
  EXPECT_EQ(services.sessions.at(0), kStringsGuid);
  const ShownPopup& popup = popups.popups.at(1);
  EXPECT_EQ(popup.title, u"Physical Presence Interface");
  ASSERT_EQ(popup.lines.size(), 21);
  EXPECT_EQ(popup.lines[2], u"");
  EXPECT_EQ(popup.lines[3], u"1. BIOS Rollback Via WMI");
  EXPECT_EQ(popup.lines[17], u"15. Dust Filter needs to be cleaned");
  EXPECT_TRUE(popup.prompt.starts_with(u"If the code is entered wrong"));
  EXPECT_FALSE(popup.skip);
}

TEST_F(AttestryTest, TheBypassOrARemoteAdministratorAcceptsUnseen) {
  ASSERT_OK(firmware.Load<Attestry>());
  services.bypassed = true;
  Trigger();
  services.bypassed = false;
  firmware.protocols.Install(&kStoreWithRemoteUser);
  Trigger();
  EXPECT_THAT(services.ppi_actions, ElementsAre("accept", "accept"));
}

TEST_F(AttestryTest, WithNoOtherServiceOfThePlatformItRefuses) {
  for (const Guid& optional : {PopupDialogProtocol::kGuid, UiSessionProtocol::kGuid,
                               PromptBypassProtocol::kGuid, EfiPcdProtocol::kGuid}) {
    firmware.protocols.Remove(optional);
  }
  ASSERT_OK(firmware.Load<Attestry>());
  Trigger();
  EXPECT_THAT(services.ppi_actions, ElementsAre("refuse"));
}

TEST_F(AttestryTest, ItDoesNotLoadWithoutAReadableState) {
  services.ppi_status = Status::kDeviceError;
  EXPECT_EQ(firmware.Load<Attestry>(), Status::kDeviceError);
  firmware.protocols.Remove<PpiStateProtocol>();
  EXPECT_EQ(firmware.Load<Attestry>(), Status::kNotFound);
}

TEST_F(AttestryTest, WithoutMemoryItAcceptsOnlyAfterTheWholeQuestion) {
  firmware.FailEachAllocation({
      .arrange = [&] { popups.script = {kConfirmed}; },
      .act =
          [&] {
            if (firmware.Load<Attestry>().IsError()) return;
            Trigger();
            EXPECT_THAT(services.ppi_actions,
                        ElementsAre(popups.popups.empty() ? "refuse" : "accept"));
            for (const ShownPopup& popup : popups.popups) EXPECT_EQ(popup.lines.size(), 21);
          },
  });
}

}  // namespace
}  // namespace qv::attestry
