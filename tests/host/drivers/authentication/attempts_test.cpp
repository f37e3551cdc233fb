// Failed entries count for the whole boot, whichever prompt took them.
#include "qv/settings.h"
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

const DialogAnswer kHelp = HotKey(ScanCode::kF1);
const DialogAnswer kF7 = HotKey(ScanCode::kF7);

class AttemptsTest : public KeyholdTest {
 protected:
  AttemptsTest() {
    store.users = {kPowerOn, kAdmin};
    HideTheAdministrator();
  }

  // The administrator is listed only after Esc at the power-on prompt.
  void HideTheAdministrator() { firmware.variables.Set(kAdminAtPowerOnAuthPolicyVariable, false); }

  size_t LockOutBoxes() const {
    return std::ranges::count(dialogs.boxes, Member::kDrawBox, &ShownBox::member);
  }
};

TEST_F(AttemptsTest, NeitherEscNorTheListNorHelpGivesAnAttemptBackAtBoot) {
  const struct {
    const char* name;
    std::deque<DialogAnswer> script;
  } ways[] = {
      {"the list", {kWrong, kHelp, kWrong, kEscaped, Chosen(0), kWrong}},
      {"the administrator", {kWrong, kWrong, kEscaped, Chosen(1), kWrong}},
      {"a wrong password at F7", {kF7, kWrong, kConfirmed, kWrong, kEscaped, Chosen(0), kWrong}},
  };
  for (const auto& [name, script] : ways) {
    SCOPED_TRACE(name);
    Restart();
    HideTheAdministrator();
    SetPowerOnOptions("01 01");
    dialogs.script = script;
    EXPECT_THROW(Ignore(auth().PowerOnAuthentication()), Halted);
    EXPECT_EQ(LockOutBoxes(), 1);
  }
}

TEST_F(AttemptsTest, TheThirdFailureOfTheBootEndsWhicheverPromptIsUp) {
  store.users = {kAdmin};
  dialogs.script = {kWrong, kEscaped, kWrong, kEscaped, kWrong};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
  EXPECT_EQ(auth().AuthPromptForced(true), Status::kAborted);
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);

  // A new prompt has nothing left to offer.
  const size_t boxes = dialogs.boxes.size();
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFailAlt()), Halted);
  EXPECT_EQ(dialogs.boxes.size(), boxes + 1);
  EXPECT_EQ(LockOutBoxes(), 1);
  EXPECT_THAT(services.beeps, ElementsAre("failure", "failure", "failure"));
}

TEST_F(AttemptsTest, ASuccessAnywhereStartsTheCountAgain) {
  SetPowerOnOptions("01 01");
  dialogs.script = {kWrong, kWrong, PasswordOf(kPowerOn)};
  EXPECT_OK(auth().PowerOnAuthentication());
  dialogs.script = {kWrong, kWrong, PasswordOf(kAdmin)};
  EXPECT_OK(auth().AuthPromptLockOnFail());
  dialogs.script = {kWrong, kWrong, kF7, PasswordOf(kPowerOn), kEscaped};
  EXPECT_OK(auth().PowerOnAuthentication());
  dialogs.script = {kWrong, kWrong, kWrong};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
}

TEST_F(AttemptsTest, TheResponsePromptIsOfferedWhenThePasswordAttemptsHaveRunOut) {
  store.users = {kAdmin};
  dialogs.script = {kWrong, kWrong, kWrong};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
  store.users = {kKey};
  dialogs.script = {kWrong, PasswordOf(kKey)};
  EXPECT_OK(auth().AuthPromptLockOnFail());
  EXPECT_EQ(LockOutBoxes(), 0);
}

// Its store has a limit of its own.
TEST_F(AttemptsTest, WrongResponsesAreNotCountedAndTheResponsePromptIsStillOffered) {
  store.users = {kPowerOn, kKey};
  // The power-on password has one attempt left, unless a response took it.
  dialogs.script = {Chosen(0), kWrong, kWrong,   kEscaped,  Chosen(1),
                    kWrong,    kWrong, kWrong,   kWrong,    kEscaped,
                    Chosen(1), kWrong, kEscaped, Chosen(0), PasswordOf(kPowerOn)};
  EXPECT_OK(auth().PowerOnAuthentication());
}

}  // namespace
}  // namespace qv::authentication
