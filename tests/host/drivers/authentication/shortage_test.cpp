// Keyhold without memory, and without the platform around it.
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

class ShortageTest : public KeyholdTest {
 protected:
  // A person who makes one mistake, and types again whatever a box has lost.
  void AnswerEveryBox(const StoredUser& user, std::deque<DialogAnswer> first_entries) {
    dialogs.on_show = [=, this](const ShownBox& shown) mutable {
      const bool is_list = shown.member == Member::kChoose;
      if (is_list || first_entries.empty()) {
        dialogs.script = {is_list ? Chosen(0) : PasswordOf(user)};
        return;
      }
      dialogs.script = {first_entries.front()};
      first_entries.pop_front();
    };
  }

  // Nothing leaks, no secret stays, and nobody gets in whom the store has not been asked about.
  void FailEachAllocation(const std::function<void()>& arrange,
                          const std::function<Status()>& call) {
    Status status = Status::kNotStarted;
    const size_t failures = firmware.FailEachAllocation({
        .arrange =
            [&] {
              PowerOn();
              arrange();
            },
        .act = [&] { status = call(); },
        .verify =
            [&] {
              ExpectNoSecretInPool();
              EXPECT_THAT(services.open_sessions, IsEmpty());
              if (status == Status::kSuccess) {
                EXPECT_THAT(store.calls, Not(IsEmpty()));
              } else {
                EXPECT_EQ(status, Status::kOutOfResources);
                EXPECT_TRUE(firmware.memory.allocation_failed());
              }
            },
    });
    EXPECT_GT(failures, 0);
    reader.script.clear();
  }
};

TEST_F(ShortageTest, TheResponsePrompt) {
  FailEachAllocation(
      [&] {
        store.users = {kKey};
        store.challenges = {"FIRST", "second"};
        AnswerEveryBox(kKey, {kWrong, kTimedOut});
      },
      [&] { return auth().AuthPromptLockOnFail(); });
}

TEST_F(ShortageTest, TheListThePromptAndTheChange) {
  const DialogAnswer replacement = Typed(u"new-secret");
  FailEachAllocation(
      [&] {
        store.users = {kPowerOn, kAdmin};
        SetPowerOnOptions("01 01");
        AnswerEveryBox(kPowerOn, {kWrong, HotKey(ScanCode::kF1), HotKey(ScanCode::kF7),
                                  PasswordOf(kPowerOn), replacement, PasswordOf(kPowerOn)});
      },
      [&] { return auth().PowerOnAuthentication(); });
}

TEST_F(ShortageTest, TheFingerprintScreens) {
  FailEachAllocation(
      [&] {
        reader.Install();
        TurnDomainModeOn();
        store.users = {kBob, kAnn};
        const Capture swipe{.finger = kAnn.finger, .picture = Hex("424D 06000000")};
        reader.script = {Picking(1), Picking(1), swipe, swipe};
        AnswerEveryBox(kAnn, {});
      },
      [&] { return auth().PowerOnAuthentication(); });
}

TEST_F(ShortageTest, AUserPolicyWithoutMemoryDoesNotHideTheDomainUsers) {
  static constexpr AuthUserPolicyProtocol kPolicy{[](AuthUserPolicy*)
                                                      EFIAPI { return Status::kOutOfResources; }};
  firmware.protocols.Install(&kPolicy);
  store.users = {kAdmin, kAnn};
  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kOutOfResources);
}

TEST_F(ShortageTest, TheCommandPrompt) {
  const CredentialVerifier verifier = [](void* calls, const char16_t* text, size_t,
                                         Boolean) EFIAPI {
    static_cast<std::vector<std::string>*>(calls)->emplace_back("verifier");
    return text == kAdmin.password ? Status::kSuccess : Status::kAccessDenied;
  };
  FailEachAllocation(
      [&] {
        store.users = {kPowerOn, kAdmin};
        AnswerEveryBox(kAdmin, {kWrong});
      },
      [&] { return auth().CommandAuthentication(false, verifier, &store.calls); });
}

TEST_F(ShortageTest, ARequestOfTheOsIsNeverAcceptedForWantOfMemory) {
  FailEachAllocation(
      [&] {
        store.users = {{u"PendingPowerOnPW"}};
        popups.script = {Chosen(1)};
      },
      [&] {
        const Status status = auth().ProcessPendingPowerOnPassword();
        EXPECT_THAT(store.calls, ElementsAre("remove PendingPowerOnPW"));
        return status;
      });
}

TEST_F(ShortageTest, TheEntryInstallsBothProtocolsOnOneHandleOrNeither) {
  Status status = Status::kNotStarted;
  firmware.FailEachAllocation({
      .act = [&] { status = firmware.Load<Keyhold>(); },
      .verify =
          [&] {
            const auto handles = firmware.protocols.HandlesWith(PasswordAuthProtocol::kGuid);
            EXPECT_EQ(handles.size(), !status.IsError());
            EXPECT_EQ(handles, firmware.protocols.HandlesWith(PasswordAuthBasicProtocol::kGuid));
          },
  });
}

TEST_F(ShortageTest, ItLoadsOnABarePlatformAndPromptsWithOnlyWhatAPromptNeeds) {
  firmware.ReplaceMachine();
  for (const Guid& optional : {PcdProtocol::kGuid, EfiPcdProtocol::kGuid, SmbiosProtocol::kGuid,
                               HiiDatabaseProtocol::kGuid, HiiStringProtocol::kGuid}) {
    firmware.protocols.Remove(optional);
  }
  ASSERT_OK(firmware.Load<Keyhold>());
  EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kNotFound);
  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kNotFound);
  EXPECT_EQ(auth().ProcessPendingPowerOnPassword(), Status::kNotFound);
  EXPECT_TRUE(auth().IsAdminAuthenticated());

  store.Install();
  dialogs.Install();
  keyboard.Install();
  store.users = {kAdmin};
  dialogs.script = {kWrong, PasswordOf(kAdmin), kWrong, kWrong, kWrong};
  EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kSuccess);
  EXPECT_EQ(box(0).title, std::nullopt);
  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);
}

}  // namespace
}  // namespace qv::authentication
