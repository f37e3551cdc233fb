#include "board/authentication/store/password_store.h"

#include "board/authentication/credentials/administrator.h"
#include "lib/driver-support/password_store.h"
#include "qv/settings.h"
#include "tests/fake/test.h"

namespace qv::board {
namespace {

constexpr auto kKind = CredentialKind::kBiosPassword;

class PasswordStoreTest : public fake::FirmwareTest {
 protected:
  PasswordStoreTest() {
    firmware.AtEveryPowerOn([&] { ASSERT_OK(firmware.Load<PasswordStore>()); });
  }

  const PasswordStoreProtocol& store() { return *Locate<PasswordStoreProtocol>(); }
  UserHandle HandleOf(CText name) { return FindLocalUser(store(), name).ValueOr({}).handle; }

  Status Create(CText name, CText password) {
    return store().CreatePassword(name.c_str(), password.c_str(), nullptr);
  }
  Status Change(CText name, CText current, CText replacement) {
    return store().ChangePassword(HandleOf(name), kKind, current.c_str(), replacement.c_str());
  }
  bool LogIn(CText name, Text password) {
    return store().VerifyCredential(HandleOf(name), kKind, CredentialForm::kText, password.data(),
                                    2 * password.size());
  }
};

TEST_F(PasswordStoreTest, EveryRuleOfThePolicyIsEnforced) {
  firmware.variables.SetData(kSecurityOptionsVariable, fake::Hex("0600 01 01 01 01 00"));
  for (const char16_t* weak : {u"", u"aB3$x", u"aB3xxx", u"aBx$xx", u"ab3$xx", u"AB3$XX", u"aB3$ x",
                               u"aB3$56789012345678901234567890123"}) {
    EXPECT_EQ(Create(u"AdminPW", weak), Status::kSecurityViolation) << fake::ToString(weak);
  }
  EXPECT_OK(Create(u"AdminPW", u"aB3$xx"));
  EXPECT_EQ(Create(u"AdminPW", u"aB3$yy"), Status::kAlreadyStarted);
}

TEST_F(PasswordStoreTest, EqualPasswordsAreStoredAsDifferentHashes) {
  ASSERT_OK(Create(u"AdminPW", u"the-same"));
  ASSERT_OK(Create(u"PowerOnPW", u"the-same"));
  const Accounts accounts = *Accounts::Load();
  EXPECT_NE(accounts.all()[0].password_hash, accounts.all()[1].password_hash);
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(fake::Utf16(u"the-same")));
}

TEST_F(PasswordStoreTest, AnyNameFindsEveryRecordARequestedOneToo) {
  ASSERT_OK(Create(u"PowerOnPW", u"power-on"));
  ASSERT_OK(Create(u"PendingPowerOnPW", u"requested"));
  UserRecord records[3]{};
  size_t size = sizeof records;
  size_t count = 0;
  ASSERT_OK(store().FindUsers(kAnyName, kLocalDomain, &size, records, &count));
  ASSERT_EQ(count, 2);
  EXPECT_EQ(SlotText(records[1].name), u"PendingPowerOnPW");
}

TEST_F(PasswordStoreTest, AChangeLastsOnlyWhenItIsKept) {
  for (const bool keep : {false, true}) {
    ASSERT_OK(store().BeginChange());
    ASSERT_OK(Create(u"AdminPW", u"first"));
    EXPECT_EQ(store().BeginChange(), Status::kAlreadyStarted);
    EXPECT_EQ(Change(u"AdminPW", u"wrong", u"second"), Status::kAccessDenied);
    EXPECT_OK(Change(u"AdminPW", u"first", u"second"));
    EXPECT_OK(store().EndChange(keep));
    firmware.PowerCycle();
    EXPECT_EQ(LogIn(u"AdminPW", u"second"), keep);
  }
}

TEST_F(PasswordStoreTest, ThePowerOnPolicyBindsTheUser) {
  ASSERT_OK(Create(u"AdminPW", u"admin"));
  ASSERT_OK(Create(u"PowerOnPW", u"one"));
  firmware.PowerCycle();
  ASSERT_TRUE(LogIn(u"PowerOnPW", u"one"));
  EXPECT_EQ(Change(u"PowerOnPW", u"one", u"two"), Status::kSecurityViolation);

  // Typing the user's password does not end the administrator's log-in.
  ASSERT_TRUE(LogIn(u"AdminPW", u"admin") && LogIn(u"PowerOnPW", u"one"));
  EXPECT_OK(Change(u"PowerOnPW", u"one", u"two"));

  firmware.PowerCycle();
  firmware.variables.Set(kPowerOnPasswordOptionsVariable, {PowerOnPasswordPolicy::kChangeOnly});
  EXPECT_OK(Change(u"PowerOnPW", u"two", u"three"));
  EXPECT_EQ(Change(u"PowerOnPW", u"three", u""), Status::kSecurityViolation);
  firmware.variables.Set(kPowerOnPasswordOptionsVariable, {PowerOnPasswordPolicy::kChangeOrDelete});
  EXPECT_OK(Change(u"PowerOnPW", u"three", u""));
  EXPECT_FALSE(IsUserRecordSet(u"PowerOnPW"));
}

TEST_F(PasswordStoreTest, TheRunningOsNeedsTheAdministratorPasswordOnceThereIsOne) {
  firmware.variables.EnterRuntime();
  EXPECT_OK(ChangeAdminPassword(u"", u"first"));
  EXPECT_EQ(ChangeAdminPassword(u"", u"second"), Status::kAccessDenied);
  EXPECT_EQ(CheckAdminPassword(u"firs"), Status::kAccessDenied);
  EXPECT_TRUE(LogIn(u"AdminPW", u"first"));
  EXPECT_OK(ChangeAdminPassword(u"first", u""));
  EXPECT_OK(CheckAdminPassword(u"anything"));
}

TEST_F(PasswordStoreTest, ALackOfMemoryIsNeverTakenForAnEmptyStore) {
  firmware.FailEachAllocation({
      .arrange = [&] { ASSERT_OK(Create(u"AdminPW", u"admin")); },
      .act =
          [&] {
            EXPECT_TRUE(CheckAdminPassword(u"wrong").IsError());
            EXPECT_NE(FindLocalUser(store(), u"AdminPW").status(), Status::kNotFound);
            Ignore(Create(u"PowerOnPW", u"power"));
          },
      .verify = [&] { EXPECT_TRUE(LogIn(u"AdminPW", u"admin")); },
  });
}

}  // namespace
}  // namespace qv::board
