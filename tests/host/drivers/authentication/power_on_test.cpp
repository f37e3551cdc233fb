// Logging in at boot with a password, changing it, and requests of the OS.
#include "qv/token_spaces.h"
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

const StoredUser kRemote{u"VaveRemoteUser"};
const StoredUser kPending{u"PendingPowerOnPW"};
const DialogAnswer kNew = Typed(u"new-secret");
const DialogAnswer kF7 = HotKey(ScanCode::kF7);

class PowerOnTest : public KeyholdTest {
 protected:
  PowerOnTest() { store.users = {kPowerOn}; }
};

TEST_F(PowerOnTest, SomeStoresDoNotGuardTheBoot) {
  const std::pair<std::vector<StoredUser>, Status> cases[] = {
      {{}, Status::kNotFound},
      {{kAnn}, Status::kNotFound},  // Outside the domain mode.
      {{kRemote}, Status::kInvalidParameter},
      {{kAdmin}, Status::kSuccess},
      {{kAdmin, kRemote, kKey}, Status::kSuccess},
  };
  for (const auto& [users, status] : cases) {
    store.users = users;
    EXPECT_EQ(auth().PowerOnAuthentication(), status);
  }

  store.users = {kPowerOn};
  services.bypassed = true;
  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kSuccess);
  services.bypassed = false;
  store.logged_in = UserRole::kUser;
  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kSuccess);
}

TEST_F(PowerOnTest, ARequestOfTheOsIsNobodyWhoMayLogIn) {
  const StoredUser requested{u"PendingPowerOnPW", u"from-the-os"};
  const struct {
    std::vector<StoredUser> users;
    bool domain_mode;
    Status result;
    std::deque<DialogAnswer> script;
  } cases[] = {
      {{requested}, false, Status::kInvalidParameter, {}},
      {{kPowerOn, requested},
       false,
       Status::kSuccess,
       {PasswordOf(requested), PasswordOf(kPowerOn)}},
      {{requested, kAnn}, true, Status::kSuccess, {PasswordOf(kAnn)}},
      // The last user whom domain mode keeps is still asked for.
      {{kPowerOn, requested}, true, Status::kSuccess, {PasswordOf(kPowerOn)}},
  };
  for (const auto& [users, domain_mode, result, script] : cases) {
    Restart();
    if (domain_mode) TurnDomainModeOn();
    store.users = users;
    dialogs.script = script;
    EXPECT_EQ(auth().PowerOnAuthentication(), result);
    EXPECT_THAT(dialogs.boxes, Each(Field(&ShownBox::member, Member::kReadPasswordWithLayouts)));
    EXPECT_THAT(dialogs.boxes, Each(Field(&ShownBox::title, Ne(u"\\PendingPowerOnPW"))));
  }
}

TEST_F(PowerOnTest, APasswordThatCannotBeAskedForLocksTheMachine) {
  for (const Guid& needed : {KeyboardLayoutSwitchProtocol::kGuid, KeyboardLayoutListProtocol::kGuid,
                             MessageDialogProtocol::kGuid}) {
    Restart();
    firmware.protocols.Remove(needed);
    EXPECT_THROW(Ignore(auth().PowerOnAuthentication()), Halted);
    EXPECT_EQ(firmware.protocols.TimesInstalled(SystemLockedNotifyProtocol::kGuid), 1);
  }
}

TEST_F(PowerOnTest, OnlyALanWakeWithAWholePolicyThatAllowsItGoesByUnasked) {
  const struct {
    uint8_t wake_up_type;
    const char* options;
    bool asks;
  } cases[] = {{5, "00 00", false}, {5, "00 02", false},   {5, "00 01", true},
               {5, "00", true},     {5, "00 00 00", true}, {6, "00 00", true}};
  store.users = {kPowerOn, kPending};
  for (const auto& [wake_up_type, options, asks] : cases) {
    SCOPED_TRACE(options);
    Restart();
    firmware.smbios.Add(SmbiosSystemInformation{.wake_up_type = WakeUpType{wake_up_type}});
    SetPowerOnOptions(options);
    dialogs.script = {PasswordOf(kPowerOn)};
    popups.script = {Chosen(1)};
    EXPECT_OK(auth().PowerOnAuthentication());
    EXPECT_OK(auth().ProcessPendingPowerOnPassword());
    EXPECT_EQ(dialogs.script.empty(), asks);
    EXPECT_EQ(popups.script.empty(), asks);
  }
}

// The log-in has no English to fall back on: one missing text would stop every boot.
TEST_F(PowerOnTest, EveryLanguageAndEveryGarbageInItsPlaceGetsTheSameQuestions) {
  std::vector<std::string> languages = {"en-US", "da-DA", "de-DE", "es-ES", "fi-FI",
                                        "fr-FR", "it-IT", "ja-JA", "nl-BE", "no-NO",
                                        "pt-PT", "ru-RU", "sv-SV", "zh-CN", "zh-TW"};
  languages.insert(languages.end(),
                   {"xx-XX", "zh", "-", ";", "de-DE;fr-FR", "\xFF\xFE", std::string(1, 0),
                    std::string(64, 'a'), std::string(900, 'a')});
  for (const std::string& language : languages) {
    SCOPED_TRACE(language);
    Restart();
    firmware.variables.SetData(kPlatformLangVariable, BlobAt(language.data(), language.size()));
    store.users = {kAdmin, kPowerOn};
    dialogs.script = {Chosen(1), kWrong, PasswordOf(kPowerOn)};
    ASSERT_OK(auth().PowerOnAuthentication());
    EXPECT_THAT(dialogs.script, IsEmpty());
    EXPECT_THAT(dialogs.boxes, Each(Field(&ShownBox::title, Optional(Not(IsEmpty())))));
    EXPECT_THAT(FirstLines(), Each(Not(IsEmpty())));
  }
}

TEST_F(PowerOnTest, TheHintAndF7FollowThePolicyAndTheAdministrator) {
  const struct {
    std::vector<StoredUser> users;
    uint8_t policy;
    Texts hint;
  } cases[] = {
      {{kPowerOn}, 0, {}},
      {{kPowerOn}, 1, {u"Press F7 to change Power on Password"}},
      {{kPowerOn, kKey}, 0, {u"Press Esc to enter Administrator Password"}},
      {{kPowerOn, kAdmin},
       2,
       {u"Press F7 to change Power on Password or Press Esc to enter Administrator Password"}},
  };
  for (const auto& [users, policy, hint] : cases) {
    store.users = users;
    firmware.variables.SetData(kPowerOnPasswordOptionsVariable, {policy, 1});
    dialogs.script = {PasswordOf(kPowerOn)};
    if (users.size() > 1) dialogs.script.push_front(Chosen(0));
    EXPECT_OK(auth().PowerOnAuthentication());

    const ShownBox& prompt = dialogs.boxes.back();
    Texts lines{u"Enter Password", u""};
    lines.insert(lines.end(), hint.begin(), hint.end());
    EXPECT_EQ(prompt.title, u"POST Power-On Password");
    EXPECT_EQ(prompt.lines, lines);
    EXPECT_EQ(std::ranges::count(prompt.hot_keys, ScanCode::kF7), policy != 0);
    EXPECT_EQ(store.calls.back(), "verify PowerOnPW kind 1 size 24");
  }
}

TEST_F(PowerOnTest, TheListComesBackUntilSomebodyLogsIn) {
  store.users = {kAdmin, kRemote, kPowerOn, kKey, {u"guest"}};
  dialogs.script = {kEscaped, Chosen(3), Chosen(2), kEscaped, Chosen(1), PasswordOf(kKey)};

  EXPECT_OK(auth().PowerOnAuthentication());

  EXPECT_EQ(box(0).title, u"Power-On Authentication");
  EXPECT_THAT(box(0).lines, ElementsAre(u"Select a user"));
  EXPECT_THAT(box(0).items,
              ElementsAre(u"POST Power-On Password", u"BIOS Administrator", u"guest"));
  EXPECT_FALSE(box(0).as_buttons);
  EXPECT_EQ(box(0).picture.size(), 39114);
  EXPECT_EQ(box(3).title, u"\\guest");
  EXPECT_THAT(store.calls, ElementsAre("respond-admin VaveLocalUser1 kind 8 size 16"));
  EXPECT_THAT(firmware.pcds.History({kUiPcdTokenSpaceGuid, 0x20000022}), ElementsAre(1, 0));
}

TEST_F(PowerOnTest, WithTheAdministratorHiddenTheNamePickedIsTheUserAskedFor) {
  TurnDomainModeOn();
  firmware.variables.Set(kAdminAtPowerOnAuthPolicyVariable, false);
  store.users = {kAdmin, kPowerOn, kAnn, kBob};
  dialogs.script = {Chosen(1), kEscaped, Chosen(1), PasswordOf(kAnn)};

  EXPECT_OK(auth().PowerOnAuthentication());

  EXPECT_THAT(box(0).items, ElementsAre(u"works\\ann", u"works\\bob"));
  EXPECT_EQ(box(1).title, u"works\\bob");
  EXPECT_EQ(box(1).max_length, 128);
  EXPECT_THAT(box(1).layouts, ElementsAre(u"English", u"German"));
  EXPECT_EQ(box(1).preselected_layout, 0);
  EXPECT_THAT(box(2).items, ElementsAre(u"BIOS Administrator", u"works\\ann", u"works\\bob"));
  EXPECT_THAT(keyboard.calls, ElementsAre("index 1", "default", "index 2", "default"));
  EXPECT_THAT(store.calls, ElementsAre("verify ann kind 6 size 26"));
}

TEST_F(PowerOnTest, TheDomainModeKeepsAPowerOnPasswordThatIsAllThereIs) {
  TurnDomainModeOn();
  dialogs.script = {kWrong, kWrong, kWrong};
  EXPECT_THROW(Ignore(auth().PowerOnAuthentication()), Halted);
}

TEST_F(PowerOnTest, ANameThatFillsItsSlotEndsThere) {
  TurnDomainModeOn();
  const std::u16string name(21, u'n');
  const std::u16string domain(65, u'd');
  store.users = {kAnn, {name, u"x", domain, 0x41414141}};
  dialogs.script = {Chosen(1), Typed(u"x")};
  EXPECT_OK(auth().PowerOnAuthentication());
  EXPECT_EQ(box(0).items[1], domain + u'\\' + name);
}

TEST_F(PowerOnTest, F7AsksAgainUntilTheStoreTakesTheNewPassword) {
  SetPowerOnOptions("02 01");
  store.change_script = {Status::kSecurityViolation};
  dialogs.script = {kF7,        PasswordOf(kPowerOn), kNew,       kWrong, kConfirmed,
                    Typed(u""), Typed(u""),           kConfirmed, kNew,   kNew};

  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kSuccess);

  EXPECT_THAT(FirstLines(),
              ElementsAre(u"Enter Password", u"Enter current Power-on Password",
                          u"Enter new Power-on Password", u"Confirm New Power-on Password",
                          u"New Passwords do not match", _, _,
                          u"Doesn't meet the Password Policy requirements", _, _));
  EXPECT_THAT(box(2).lines,
              ElementsAre(_, u"", u"To disable Power-on Password, enter a blank password.",
                          u"Otherwise enter your new password and press Enter to continue.",
                          u"Press Escape to cancel"));
  EXPECT_THAT(store.calls,
              ElementsAre(_, "begin", "change PowerOnPW 'power-secret' to ''", "keep", "begin",
                          "change PowerOnPW 'power-secret' to 'new-secret'", "keep"));
}

TEST_F(PowerOnTest, F7TakesEveryPasswordAsLongAsTheBoxSays) {
  SetPowerOnOptions("01 01");
  const auto typed = [](const std::u16string& text) {
    return DialogAnswer{.text = text + u"-tail", .reported_length = uint16_t(text.size())};
  };
  dialogs.script = {kF7, typed(kPowerOn.password), typed(kNew.text), typed(kNew.text)};
  EXPECT_OK(auth().PowerOnAuthentication());
  EXPECT_THAT(store.calls, ElementsAre("verify PowerOnPW kind 1 size 24", "begin",
                                       "change PowerOnPW 'power-secret' to 'new-secret'", "keep"));
}

TEST_F(PowerOnTest, ANewPasswordThatTheStoreCouldNotKeepIsAskedForAgain) {
  SetPowerOnOptions("01 01");
  store.end_status = Status::kWriteProtected;
  dialogs.script = {kF7, PasswordOf(kPowerOn), kNew, kNew, kEscaped};
  EXPECT_OK(auth().PowerOnAuthentication());
  EXPECT_EQ(FirstLines().back(), u"Enter new Power-on Password");
}

TEST_F(PowerOnTest, TheCurrentPasswordLogsInEvenIfTheChangeIsGivenUp) {
  SetPowerOnOptions("01 01");
  dialogs.script = {kF7, PasswordOf(kPowerOn), kNew, kEscaped};
  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kSuccess);
  EXPECT_THAT(box(3).lines,
              ElementsAre(_, u"", u"Enter your new password and press Enter to continue.", _));
  EXPECT_THAT(store.calls, ElementsAre(StartsWith("verify")));
}

TEST_F(PowerOnTest, AWrongPasswordAtF7UsesAnAttemptAndEscDoesNot) {
  SetPowerOnOptions("01 01");
  dialogs.script = {kF7, kEscaped, kF7, kWrong, kConfirmed, kWrong, kF7, kWrong, kConfirmed};
  EXPECT_THROW(Ignore(auth().PowerOnAuthentication()), Halted);
  EXPECT_THAT(box(4).lines, ElementsAre(u"Incorrect existing password"));
  EXPECT_THAT(services.beeps, ElementsAre("failure", "failure", "failure"));
}

TEST_F(PowerOnTest, OnlyF1AcceptsARequestOfTheOs) {
  const struct {
    DialogAnswer answer;
    Status in_store;
    std::string call;
  } cases[] = {
      {Chosen(0), Status::kSuccess, "rename PendingPowerOnPW to PowerOnPW"},
      {Chosen(0), Status::kWriteProtected, "rename PendingPowerOnPW to PowerOnPW"},
      {Chosen(1), Status::kSuccess, "remove PendingPowerOnPW"},
      {kTimedOut, Status::kDeviceError, "remove PendingPowerOnPW"},
  };
  EXPECT_EQ(auth().ProcessPendingPowerOnPassword(), Status::kNotFound);
  store.users = {kPowerOn, kPending};
  for (const auto& [answer, in_store, call] : cases) {
    store.calls.clear();
    store.change_script = {in_store};
    popups.script = {answer};
    EXPECT_EQ(auth().ProcessPendingPowerOnPassword(), in_store);
    EXPECT_THAT(store.calls, ElementsAre(call));
  }

  const ShownPopup& question = popups.popups.at(0);
  EXPECT_EQ(question.title, u"Password Confirmation");
  EXPECT_THAT(question.lines,
              ElementsAre(u"An OS user has requested the creation of a Power-On Password.", _, u"",
                          u"", u"Press F1 = Accept", u"Press F2 = Reject"));
  EXPECT_THAT(question.keys, ElementsAre(InputKey{ScanCode::kF1}, InputKey{ScanCode::kF2}));
  EXPECT_TRUE(question.skip);
}

TEST_F(PowerOnTest, ThePlatformMayAnswerARequestInThePersonsPlace) {
  store.users = {kPending};
  services.bypassed = true;
  EXPECT_OK(auth().ProcessPendingPowerOnPassword());
  services.bypassed = false;
  auth().ConfirmOsPasswordRequest = [](const UserRecord*) EFIAPI -> Boolean { return true; };
  EXPECT_OK(firmware.protocols.Find<PasswordAuthBasicProtocol>()->ProcessPendingPowerOnPassword());
  EXPECT_THAT(store.calls, ElementsAre(StartsWith("rename"), StartsWith("rename")));
}

TEST_F(PowerOnTest, TheQuestionNamesThePasswordThatWasRequested) {
  const UserRecord administrator{.name = u"AdminPW"};
  const UserRecord other{.name = u"other"};
  popups.script = {Chosen(0), Chosen(1)};
  EXPECT_TRUE(auth().ConfirmOsPasswordRequest(&administrator));
  EXPECT_FALSE(auth().ConfirmOsPasswordRequest(&other));
  EXPECT_FALSE(auth().ConfirmOsPasswordRequest(nullptr));
  EXPECT_EQ(popups.popups[0].lines[0],
            u"An OS user has requested the creation of a BIOS Admin Password.");
  EXPECT_EQ(popups.popups[1].lines.size(), 5);
}

}  // namespace
}  // namespace qv::authentication
