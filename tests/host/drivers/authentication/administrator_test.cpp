// The members that ask for the administrator credential.
#include "qv/boot_devices.h"
#include "qv/factory.h"
#include "qv/token_spaces.h"
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

constexpr Guid kSessionClient = "14702E6F-73FB-46D5-BF5B-F0AD781A17B7"_guid;

class AdministratorTest : public KeyholdTest {
 protected:
  AdministratorTest() { store.users = {kPowerOn, kAdmin}; }
};

TEST_F(AdministratorTest, EachMemberHasItsOwnCheckItsOwnEscAndItsOwnEnd) {
  const struct {
    std::function<Status()> call;
    std::string check;
    bool cancelable;
    bool locks;
  } members[] = {
      {[&] { return auth().AuthPromptLockOnFail(); }, "-admin", false, true},
      {[&] { return auth().AuthPromptCancelable(); }, "-admin", true, false},
      {[&] { return auth().AuthPromptLockOnFailAlt(); }, "", false, true},
      {[&] { return auth().AuthPromptReturnPassword(nullptr, nullptr); }, "-admin", false, true},
      {[&] { return auth().AuthPromptForced(true); }, "", true, true},
      {[&] { return auth().AuthPromptForced(false); }, "", false, true},
  };
  for (const auto& member : members) {
    SCOPED_TRACE(&member - members);
    Restart();
    store.users = {kAdmin};
    dialogs.script = {kEscaped, PasswordOf(kAdmin)};
    if (member.cancelable) EXPECT_EQ(member.call(), Status::kAborted);
    EXPECT_EQ(member.call(), Status::kSuccess);

    store.users = {kAdmin, kKey};
    dialogs.script = {PasswordOf(kKey)};
    EXPECT_EQ(member.call(), Status::kSuccess);
    EXPECT_THAT(store.calls,
                ElementsAre("verify" + member.check + " AdminPW kind 1 size 24",
                            "respond" + member.check + " VaveLocalUser1 kind 8 size 16"));

    store.users = {kAdmin};
    dialogs.script = {kWrong, kWrong, kWrong};
    if (member.locks) {
      EXPECT_THROW(Ignore(member.call()), Halted);
    } else {
      EXPECT_EQ(member.call(), Status::kSecurityViolation);
    }
  }
}

TEST_F(AdministratorTest, OnlyWrongEntriesUseAttemptsAndBeep) {
  graphics.Install({{800, 600}, {1024, 768}});
  DialogAnswer help = HotKey(ScanCode::kF1);
  help.text = kWrong.text;
  dialogs.script = {help, kWrong, Failed(Status::kAccessDenied), Typed(u""), PasswordOf(kAdmin)};

  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSuccess);

  EXPECT_EQ(box(0).title, u"BIOS Administrator Password");
  EXPECT_EQ(box(0).max_length, 32);
  EXPECT_EQ(box(0).timeout_seconds, std::nullopt);
  EXPECT_THAT(box(0).hot_keys, ElementsAre(ScanCode::kF1));
  EXPECT_THAT(FirstLines(), ElementsAre(u"Enter Password", u"Enter Password",
                                        u"Enter Password Again", u"Enter Password Again", _));
  EXPECT_THAT(services.beeps, ElementsAre("failure", "failure", "success"));
  EXPECT_THAT(services.sessions, ElementsAre(kSessionClient));
  EXPECT_THAT(graphics.modes_set, ElementsAre(1));

  ASSERT_EQ(firmware.images.loads.size(), 1);
  const Image& application = firmware.images.loads[0];
  EXPECT_TRUE(fake::Contains(application.path, Hex("04061400 6B62D096D5710140AC71E05B103BD45D")));
  EXPECT_THAT(application.load_options, IsBytes("31"));
}

TEST_F(AdministratorTest, TheLockOutTellsEveryoneAndKeepsNoEntry) {
  static int platform_calls;
  static constexpr PlatformBootListProtocol kPlatform{
      .OnSystemLocked = [](size_t) EFIAPI { ++platform_calls; }};
  firmware.protocols.Install(&kPlatform);
  // The real halt runs no destructor.
  dialogs.on_show = [&](const ShownBox&) { ExpectNoSecretInPool(); };
  dialogs.script = {kWrong, kWrong, kWrong};

  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);

  EXPECT_EQ(box(3).member, Member::kDrawBox);
  EXPECT_EQ(box(3).title, u"Authentication Failed");
  EXPECT_THAT(box(3).lines,
              ElementsAre(u"System Locked", u"Press the power button to restart the system"));
  EXPECT_EQ(firmware.protocols.TimesInstalled(SystemLockedNotifyProtocol::kGuid), 1);
  EXPECT_FALSE(firmware.protocols.Has<SystemLockedNotifyProtocol>());
  EXPECT_TRUE(firmware.pcds.Value<bool>({kUiPcdTokenSpaceGuid, 0x20000022}));
  EXPECT_EQ(platform_calls, 1);
}

TEST_F(AdministratorTest, NobodyIsAskedWithoutNeed) {
  services.bypassed = true;
  EXPECT_EQ(auth().AuthPromptForced(false), Status::kSuccess);
  EXPECT_FALSE(auth().IsAdminAuthenticated());
  services.bypassed = false;

  store.logged_in = UserRole::kAdministrator;
  EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kSuccess);
  EXPECT_TRUE(auth().IsAdminAuthenticated());

  store.logged_in.reset();
  store.users = {kPowerOn, {u"AdminPW", u"", u"works"}};
  EXPECT_EQ(auth().AuthPromptForced(false), Status::kSuccess);
  EXPECT_TRUE(auth().IsAdminAuthenticated());
}

TEST_F(AdministratorTest, AUserIsLoggedOutButAForcedAdministratorIsNot) {
  dialogs.script = {kEscaped, kEscaped};
  store.logged_in = UserRole::kAdministrator;
  EXPECT_EQ(auth().AuthPromptForced(true), Status::kAborted);
  EXPECT_THAT(store.calls, IsEmpty());

  store.logged_in = UserRole::kUser;
  EXPECT_FALSE(auth().IsAdminAuthenticated());
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
  EXPECT_THAT(store.calls, ElementsAre("log out"));
}

TEST_F(AdministratorTest, WhatIsBrokenOrMissingOpensNoDoor) {
  store.find_status = Status::kDeviceError;
  EXPECT_FALSE(auth().IsAdminAuthenticated());
  EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kDeviceError);
  store.find_status = Status::kSuccess;

  keyboard.switch_status = Status::kDeviceError;
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
  EXPECT_THAT(dialogs.boxes, IsEmpty());
  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);

  // A password that cannot be asked for is no password that is not set.
  for (const Guid& needed : {KeyboardLayoutSwitchProtocol::kGuid, KeyboardLayoutListProtocol::kGuid,
                             MessageDialogProtocol::kGuid}) {
    Restart();
    firmware.protocols.Remove(needed);
    EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
    EXPECT_EQ(keyboard.calls.size(), needed == MessageDialogProtocol::kGuid);
    EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);
    store.users = {};
    EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kSuccess);
    firmware.protocols.Remove(PasswordStoreProtocol::kGuid);
    EXPECT_EQ(auth().AuthPromptLockOnFail(), Status::kNotFound);
    store.users = {kPowerOn, kAdmin};
  }
}

TEST_F(AdministratorTest, OnlyTheAcceptedPasswordIsReturnedAndOnlyAsFarAsItFits) {
  Blob buffer(6, 0xEE);
  uint16_t size = 4;
  dialogs.script = {kWrong, PasswordOf(kAdmin)};
  EXPECT_OK(auth().AuthPromptReturnPassword(buffer.data(), &size));
  EXPECT_THAT(buffer, IsBytes("6100 6400 EEEE"));
  EXPECT_EQ(size, 24);
}

TEST_F(AdministratorTest, AnEntryIsAsLongAsTheBoxSaysButNoLongerThanItsRoom) {
  store.users = {kAdmin};
  dialogs.script = {{.text = std::u16string(40, u'x'), .reported_length = 40},
                    {.text = kAdmin.password + u"-and-more", .reported_length = 12}};
  Blob buffer(30, 0xEE);
  uint16_t size = buffer.size();
  EXPECT_OK(auth().AuthPromptReturnPassword(buffer.data(), &size));
  EXPECT_EQ(size, 24);
  EXPECT_EQ(Blob(buffer.begin(), buffer.begin() + 26), Utf16(kAdmin.password + u'\xEEEE'));
  EXPECT_THAT(store.calls, ElementsAre("verify-admin AdminPW kind 1 size 64",
                                       "verify-admin AdminPW kind 1 size 24"));
}

TEST_F(AdministratorTest, TheLayoutMenuPreselectsAndSwitches) {
  dialogs.script = {{.text = kAdmin.password, .layout = 1}};
  EXPECT_OK(auth().AuthPromptLockOnFail());
  EXPECT_EQ(box(0).layout_title, u"Keyboard Layout");
  EXPECT_THAT(box(0).layouts, ElementsAre(u"English", u"German", u"French"));
  EXPECT_EQ(box(0).preselected_layout, 2);
  EXPECT_THAT(keyboard.calls, ElementsAre("default", "pick 1", "default"));
}

TEST_F(AdministratorTest, TheFactoryGetsThePlainBoxByThePcdOfItsOwnPlatform) {
  firmware.variables.Set(kFactoryConfigFlagsVariable, {.factory_dialogs = true});
  firmware.pcds.Set<bool>(0x166, true);
  dialogs.script = {kEscaped, kEscaped};
  Ignore(auth().AuthPromptCancelable());
  firmware.platform = &kSecondPlatform;
  Ignore(auth().AuthPromptCancelable());
  EXPECT_EQ(box(0).member, Member::kReadPasswordWithLayouts);
  EXPECT_EQ(box(1).member, Member::kReadPasswordTimed);
}

TEST_F(AdministratorTest, TheChallengeOutlastsWrongResponsesAndIsRenewedAfterATimeOut) {
  store.users = {kAdmin, kKey};
  store.challenges = {"FIRST", "SECOND"};
  dialogs.script = {Typed(u""), kWrong, kWrong, kWrong, kTimedOut, kConfirmed, PasswordOf(kKey)};

  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSuccess);

  EXPECT_EQ(box(0).title, u"BIOS Administrator Credential");
  EXPECT_THAT(box(0).lines, ElementsAre(u"Enter Response Code, or Press ESC to Cancel."));
  EXPECT_THAT(box(1).lines, ElementsAre(u"Enter Response Code Again, or Press ESC to Cancel."));
  EXPECT_EQ(box(0).timeout_seconds, 1800);
  EXPECT_EQ(box(0).placement, PicturePlacement{1});
  EXPECT_THAT(box(0).layouts, IsEmpty());
  EXPECT_EQ(store.calls[0], "respond-admin VaveLocalUser1 kind 8 size 2");
  EXPECT_EQ(box(5).title, u"PIN Timeout");
  EXPECT_TRUE(box(4).picture == box(0).picture);
  EXPECT_TRUE(box(6).picture != box(0).picture && !box(6).picture.empty());
}

TEST_F(AdministratorTest, AccessDeniedLocksEvenACancelableResponsePrompt) {
  store.users = {kKey};
  store.wrong_response_status = Status::kAccessDenied;
  dialogs.on_show = [&](const ShownBox&) { ExpectNoSecretInPool(); };
  dialogs.script = {kWrong, Failed(Status::kAccessDenied)};
  EXPECT_THROW(Ignore(auth().AuthPromptCancelable()), Halted);
  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);
  EXPECT_THAT(box(2).lines, ElementsAre(u"Enter Response Code"));
  EXPECT_THAT(box(2).picture, IsEmpty());
}

}  // namespace
}  // namespace qv::authentication
