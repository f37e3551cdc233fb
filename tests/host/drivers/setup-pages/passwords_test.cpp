#include "tests/host/drivers/setup-pages/fixture.h"

namespace qv::setup_pages {
namespace {

constexpr QuestionId kCreateAdmin = 0x2027;
constexpr QuestionId kCreatePowerOn = 0x2028;
constexpr QuestionId kChangeAdmin = 0x2015;
constexpr QuestionId kChangePowerOn = 0x2014;

class PasswordsTest : public PanelryTest {
 protected:
  // With a power-on password, and a setting to save.
  void Prepare() {
    Start();
    around.passwords[u"PowerOnPW"] = u"pw-old";
    firmware.variables.Set(u"VTx", kSettingsVariableGuid, {1});
    dialogs.script = {kConfirmed};
  }
  Status SaveUnchangedSetting() { return Save(u"VTx", kSettingsVariableGuid, {1}); }
  bool PoolHeldAPassword() { return firmware.memory.HoldsOrHeld(Utf16(u"pw-")); }
};

TEST_F(PasswordsTest, OnlyWhatTheStoreAcceptedIsAnnouncedAndKeptByTheNextSave) {
  const Status ok = Status::kSuccess;
  const std::u16string differ = u"Passwords are not the same, Please try again";
  const struct {
    QuestionId question;
    std::deque<std::u16string> typed;
    Status store_answer;
    Status result;
    Texts log;
    Texts message;
  } cases[] = {
      {kCreateAdmin,
       {u"pw-a", u"pw-a"},
       ok,
       ok,
       {u"create AdminPW pw-a", u"now set: AdminPW", u"keep"}},
      {kCreateAdmin, {u"pw-a", u"pw-b"}, ok, Status::kInvalidParameter, {}, {differ}},
      {kCreateAdmin,
       {u"pw-a", u""},
       ok,
       Status::kInvalidParameter,
       {},
       {u"Passwords must contain characters.  Please try again."}},
      {kCreateAdmin, {u"pw-a"}, ok, Status::kAborted},
      {kCreatePowerOn, {}, ok, Status::kAlreadyStarted},
      {kChangePowerOn,
       {u"pw-old", u"pw-a", u"pw-a"},
       ok,
       ok,
       {u"change PowerOnPW pw-old pw-a", u"now set: PowerOnPW", u"keep"}},
      {kChangePowerOn,
       {u"pw-old", u"", u""},
       ok,
       ok,
       {u"remove PowerOnPW", u"now unset: PowerOnPW", u"keep"}},
      {kChangePowerOn, {u"pw-old", u"", u"pw-a"}, ok, Status::kInvalidParameter, {}, {differ}},
      {kChangePowerOn, {u"pw-wrong"}, ok, Status::kAccessDenied, {}, {u"Invalid Password"}},
      {kChangePowerOn,
       {u"pw-old", u"pw-a", u"pw-a"},
       Status::kDeviceError,
       Status::kDeviceError,
       {u"change PowerOnPW pw-old pw-a"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(&test - cases);
    firmware.ReplaceMachine();
    Prepare();
    around.typed = test.typed;
    around.store_answer = test.store_answer;
    EXPECT_EQ(Act(test.question), test.result);
    EXPECT_OK(SaveUnchangedSetting());
    EXPECT_OK(SaveUnchangedSetting());
    EXPECT_EQ(around.log, test.log);
    EXPECT_EQ(dialogs.boxes.empty() ? Texts() : dialogs.boxes[0].lines, test.message);
    EXPECT_FALSE(PoolHeldAPassword());
  }
}

TEST_F(PasswordsTest, AWeakPasswordBringsUpTheRulesInForce) {
  Prepare();
  firmware.variables.Set(
      kSecurityOptionsVariable,
      {.minimum_password_length = 8, .symbol_required = true, .spaces_allowed = true});
  around.typed = {u"pw-a", u"pw-a"};
  around.store_answer = Status::kSecurityViolation;
  EXPECT_EQ(Act(kCreateAdmin), Status::kSecurityViolation);
  EXPECT_THAT(
      around.policy_lines,
      ElementsAre(u"Error : Doesn't meet the Password Policy requirements ",
                  u"Please select another password that meets all of the following criteria ",
                  u"Password Minimum Length  : 8 characters",
                  u"At least one symbol is required in Administrator and User passwords"));
}

TEST_F(PasswordsTest, TheAccessKeyTakesThePlaceOfTheOldAdministratorPassword) {
  Prepare();
  around.passwords[u"AdminPW"] = u"pw-old";
  around.passwords[u"VaveLocalUser1"] = u"";
  around.typed = {u"pw-a", u"pw-a"};
  around.key_proof = Status::kSecurityViolation;
  EXPECT_EQ(Act(kChangeAdmin), Status::kSecurityViolation);
  EXPECT_THAT(around.prompts, IsEmpty());

  around.key_proof = Status::kSuccess;
  EXPECT_OK(Act(kChangeAdmin));
  EXPECT_EQ(around.log.at(0), u"change AdminPW pw-a pw-a");
}

TEST_F(PasswordsTest, ADoubtfulSearchForTheAccessKeyLetsNobodyPastIt) {
  constexpr QuestionId kRestoreSecurityDefaults = 0x201D;
  Prepare();
  around.typed = {u"pw-a", u"pw-a"};
  around.key_proof = Status::kAborted;
  around.key_search = Status::kOutOfResources;
  EXPECT_EQ(Act(kCreateAdmin), Status::kOutOfResources);
  for (const Status answer : {Status::kOutOfResources, Status::kSuccess}) {
    around.key_search = answer;
    EXPECT_EQ(ResetBy([&] { return Act(kRestoreSecurityDefaults); }), std::nullopt);
  }
  EXPECT_THAT(around.log, IsEmpty());
}

TEST_F(PasswordsTest, NoneIsCreatedWhileAnHonouredJumperIsOff) {
  Prepare();
  around.jumper_answer = 1;
  EXPECT_EQ(Act(kCreateAdmin), Status::kAborted);
  browser.copies[u"QV_SecurityOptions"][11] = 1;
  EXPECT_EQ(Act(kCreateAdmin), Status::kInvalidParameter);
  EXPECT_EQ(dialogs.boxes.at(0).title, u"Clear Password Jumper Error");
  EXPECT_EQ(around.prompts.size(), 1U);
}

TEST_F(PasswordsTest, ALackOfMemoryNeitherRemovesAPasswordNorLeavesOneInPool) {
  EXPECT_GT(firmware.FailEachAllocation({
                .arrange =
                    [&] {
                      Prepare();
                      around.typed = {u"pw-old", u"pw-a", u"pw-a"};
                    },
                .act = [&] { Ignore(Act(kChangePowerOn)); },
                .verify =
                    [&] {
                      EXPECT_THAT(around.log, testing::Not(testing::Contains(u"remove PowerOnPW")));
                      EXPECT_FALSE(PoolHeldAPassword());
                    },
            }),
            0U);
}

}  // namespace
}  // namespace qv::setup_pages
