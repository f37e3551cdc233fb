// The prompt whose entries the caller judges.
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

class CommandTest : public KeyholdTest {
 protected:
  using Entry = std::pair<std::u16string, bool>;

  Status Ask(bool administrator_only) {
    return auth().CommandAuthentication(administrator_only, Verifier, this);
  }

  static Status EFIAPI Verifier(void* context, const char16_t* text, size_t size, Boolean admin) {
    auto& test = *static_cast<CommandTest*>(context);
    test.entries.emplace_back(std::u16string(text, size / 2), admin);
    return test.entries.back().first == kAdmin.password ? Status::kSuccess : test.refusal;
  }

  Status refusal = Status::kAccessDenied;
  std::vector<Entry> entries;
};

TEST_F(CommandTest, TheRecordsDecideWhatIsAskedForAndTheVerifierWhatIsRight) {
  const struct {
    std::vector<StoredUser> users;
    bool administrator_only;
    std::u16string line;
    bool is_administrator;
  } cases[] = {
      {{kPowerOn, kAdmin}, true, u"Enter BIOS Admin Password", true},
      {{kAdmin, kKey}, true, u"Enter Response Code, or Press ESC to Cancel.", true},
      {{kAdmin}, false, u"Enter BIOS Admin Password", true},
      {{kPowerOn}, false, u"Enter Power-On Password", false},
      {{}, true, u"Enter Power-On Password", false},
  };
  for (const auto& [users, administrator_only, line, is_administrator] : cases) {
    store.users = users;
    dialogs.script = {PasswordOf(kAdmin)};
    EXPECT_EQ(Ask(administrator_only), Status::kSuccess);
    EXPECT_EQ(dialogs.boxes.back().title, u"Command Authentication");
    EXPECT_THAT(dialogs.boxes.back().lines, ElementsAre(line));
    EXPECT_THAT(dialogs.boxes.back().hot_keys, IsEmpty());
    EXPECT_EQ(entries.back().second, is_administrator);
  }
  EXPECT_THAT(store.calls, IsEmpty());
}

TEST_F(CommandTest, WithBothCredentialsThePersonChooses) {
  store.users = {kPowerOn, kAdmin};
  dialogs.script = {kEscaped, Chosen(2), Chosen(1), kWrong, kEscaped};
  EXPECT_EQ(Ask(false), Status::kAborted);
  EXPECT_THAT(box(0).items, ElementsAre(u"BIOS Administrator", u"POST Power-On Password"));
  EXPECT_THAT(box(0).lines, IsEmpty());
  EXPECT_THAT(box(4).lines, ElementsAre(u"Enter Password Again"));
  EXPECT_THAT(entries, ElementsAre(Entry(kWrong.text, false)));
}

TEST_F(CommandTest, ThreeRefusalsOfAnyKindGiveTheLastOneAndLockNothing) {
  for (const Status status : {Status::kAccessDenied, Status::kAborted}) {
    Restart();
    store.users = {kAdmin};
    refusal = status;
    dialogs.script = {kWrong, kTimedOut, kWrong, kWrong};
    EXPECT_EQ(Ask(true), status);
    EXPECT_THAT(dialogs.script, IsEmpty());
  }
  Restart();
  store.users = {kAdmin};
  keyboard.switch_status = Status::kDeviceError;
  EXPECT_EQ(Ask(true), Status::kSecurityViolation);
}

TEST_F(CommandTest, ItTakesFromTheAttemptsOfTheBootAndLeavesNoneForTheNextPrompt) {
  store.users = {kAdmin};
  dialogs.script = {kWrong, kEscaped, kWrong, kEscaped, kWrong};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
  EXPECT_EQ(Ask(true), Status::kAborted);
  EXPECT_EQ(Ask(true), Status::kAccessDenied);
  EXPECT_EQ(Ask(true), Status::kSecurityViolation);
  EXPECT_THROW(Ignore(auth().AuthPromptLockOnFail()), Halted);
  EXPECT_EQ(dialogs.boxes.size(), 6);
}

TEST_F(CommandTest, APromptThatCannotBeShownIsARefusal) {
  for (const Guid& needed : {KeyboardLayoutSwitchProtocol::kGuid, KeyboardLayoutListProtocol::kGuid,
                             MessageDialogProtocol::kGuid}) {
    Restart();
    firmware.protocols.Remove(needed);
    EXPECT_EQ(Ask(false), Status::kSecurityViolation);
  }
  firmware.protocols.Remove(PasswordStoreProtocol::kGuid);
  EXPECT_EQ(Ask(false), Status::kNotFound);
  EXPECT_THAT(entries, IsEmpty());
}

TEST_F(CommandTest, ADeniedResponseLocksTheMachine) {
  store.users = {kKey};
  dialogs.script = {Typed(u"")};
  EXPECT_THROW(Ignore(Ask(true)), Halted);
  EXPECT_THAT(entries, ElementsAre(Entry(std::u16string(1, 0), true)));
}

}  // namespace
}  // namespace qv::authentication
