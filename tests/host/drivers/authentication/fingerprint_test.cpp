#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

using namespace std::chrono_literals;

const Capture kStranger{.finger = Blob(128, 0x55)};
const Capture kDeadReader{.progress = {}, .result = 5};

class FingerprintTest : public KeyholdTest {
 protected:
  FingerprintTest() {
    reader.Install();
    TurnDomainModeOn();
    store.users = {kAnn, kBob};
  }

  const ShownBox& screen(size_t index) const { return reader.screens.at(index); }
};

TEST_F(FingerprintTest, ASwipeIdentifiesItsOwner) {
  reader.script = {kStranger, {.finger = kBob.finger}};

  EXPECT_EQ(auth().PowerOnAuthentication(), Status::kSuccess);

  EXPECT_EQ(screen(0).title, u"Power-On Authentication");
  EXPECT_EQ(screen(0).picture.size(), 39114);
  EXPECT_THAT(screen(0).items, ElementsAre(u"works\\ann", u"works\\bob"));
  EXPECT_THAT(screen(0).lines, ElementsAre(u"Select a user", u"Swipe your finger", u"   "));
  EXPECT_THAT(screen(1).lines,
              ElementsAre(_, u"", u"Fingerprint not recognized.", u"Please swipe again."));
  EXPECT_THAT(screen(3).lines, ElementsAre(_, u"", u"Your fingerprint was verified."));
  EXPECT_THAT(store.calls, ElementsAre("verify bob kind 6 size 128"));
  EXPECT_EQ(firmware.clock.elapsed(), 800ms);
  EXPECT_THAT(firmware.pcds.History(0x2E2), ElementsAre(1, 0, 1, 0));
}

TEST_F(FingerprintTest, TheReadersProgressBecomesAdviceButNeverALogIn) {
  const Blob picture = Hex("424D 08000000 ABCD");
  reader.script = {{.progress = {100, 10, 11, 14, 12, 13, 1, 2, 255, 4, 90, 77}},
                   {.finger = kAnn.finger, .picture = picture}};
  EXPECT_OK(auth().PowerOnAuthentication());

  Texts advice;
  for (size_t i = 0; i < 12; ++i) advice.push_back(screen(i).lines.at(2));
  const auto* whole = u"Swipe finger from first joint to tip.";
  const auto* faster = u"Swipe your finger faster.";
  EXPECT_THAT(advice,
              ElementsAre(u"   ", whole, whole, whole, u"Swipe your finger slower.", faster, faster,
                          faster, faster, u"", u"", u"Fingerprint not recognized."));
  EXPECT_EQ(reader.screens.back().picture, picture);
}

TEST_F(FingerprintTest, OnceAUserIsChosenOnlyThatUsersFingerCounts) {
  reader.script = {Picking(0),
                   {.finger = kBob.finger},
                   Picking(1),
                   {.finger = kBob.finger},
                   {.finger = kAnn.finger}};
  EXPECT_OK(auth().PowerOnAuthentication());

  EXPECT_THAT(screen(1).items, ElementsAre(u"Password", u"Fingerprint"));
  EXPECT_THAT(screen(1).lines,
              ElementsAre(u"Please enter password or", u"swipe fingerprint to authenticate", _, _));
  EXPECT_EQ(screen(1).picture.size(), 35318);
  EXPECT_THAT(reader.screens.back().items, IsEmpty());
  EXPECT_THAT(store.calls, AllOf(SizeIs(3), Each(StartsWith("verify ann"))));
}

TEST_F(FingerprintTest, AnIndexBeyondTheItemsIsNoChoice) {
  reader.script = {Picking(2), Picking(1), Picking(2), Picking(UINT64_MAX), Picking(0)};
  dialogs.script = {PasswordOf(kBob)};
  EXPECT_OK(auth().PowerOnAuthentication());
  EXPECT_EQ(box(0).title, u"works\\bob");
}

TEST_F(FingerprintTest, EscLeadsBackToTheListAlsoAfterAFailedSwipe) {
  reader.script = {Picking(0), kStranger, {.answer = Status::kAborted}, {.finger = kBob.finger}};
  EXPECT_OK(auth().PowerOnAuthentication());
  EXPECT_EQ(reader.screens.back().lines[0], u"Select a user");
}

TEST_F(FingerprintTest, AReaderThatCannotServeLeavesTheListAndThePassword) {
  for (const Capture& failure : {Capture{.result = 1}, Capture{.result = 2}, Capture{.result = 4},
                                 kDeadReader, Capture{.status = Status::kUnsupported}}) {
    // Any other error is only a stumble, and what comes with it is not matched.
    reader.script = {{.finger = kAnn.finger, .status = Status::kTimeout}, failure, failure};
    dialogs.script = {Chosen(1), PasswordOf(kBob)};
    EXPECT_OK(auth().PowerOnAuthentication());
    EXPECT_THAT(dialogs.script, IsEmpty());
  }
}

TEST_F(FingerprintTest, AReaderThatDiesAfterItWasChosenDoesNotShutTheUserOut) {
  store.users = {kAnn};
  reader.script = {Picking(1), kDeadReader, kDeadReader};
  dialogs.script = {PasswordOf(kAnn)};
  EXPECT_OK(auth().PowerOnAuthentication());
}

TEST_F(FingerprintTest, AUserWithoutAFingerGetsThePasswordWhateverWasChosenBefore) {
  store.users = {kAnn, kAdmin};
  reader.script = {Picking(0), Picking(1), {.answer = Status::kAborted}, Picking(1)};
  dialogs.script = {PasswordOf(kAdmin)};
  EXPECT_OK(auth().PowerOnAuthentication());
}

TEST_F(FingerprintTest, ALogInBySwipeStartsTheCountAgain) {
  store.users.push_back(kAdmin);
  dialogs.script = {kWrong, kEscaped, kWrong, kEscaped};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
  reader.script = {{.finger = kBob.finger}};
  EXPECT_OK(auth().PowerOnAuthentication());

  dialogs.script = {kWrong, kWrong, kWrong};
  EXPECT_EQ(auth().AuthPromptCancelable(), Status::kSecurityViolation);
  EXPECT_THAT(dialogs.script, IsEmpty());
}

TEST_F(FingerprintTest, ASwipeWorksWithoutTheScreen) {
  firmware.protocols.Remove<FingerprintScreenProtocol>();
  reader.script = {kStranger, {.finger = kAnn.finger, .picture = Hex("424D 06000000")}};
  EXPECT_OK(auth().PowerOnAuthentication());
}

}  // namespace
}  // namespace qv::authentication
