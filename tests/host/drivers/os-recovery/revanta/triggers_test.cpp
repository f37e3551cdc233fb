#include "lib/driver-support/cmos.h"
#include "qv/token_spaces.h"
#include "tests/host/drivers/os-recovery/revanta/fixture.h"

namespace qv::revanta {
namespace {

constexpr Guid kHelperFile = "9D8243E8-8381-453D-ACEB-C350EE7757CA"_guid;

class TriggersTest : public RevantaTest {
 protected:
  void Request(uint8_t needed, uint32_t error_code) {
    firmware.variables.Set(u"OsRecoveryNeeded", kOsRecoveryRequestGuid, {needed});
    firmware.variables.Set(u"OsRecoveryStatus", kOsRecoveryRequestGuid, BlobOf(error_code));
  }
  void ReadyToBoot() { firmware.events.SignalGroup(kReadyToBootEventGroupGuid); }

  void AnswerRetryScreen(std::deque<DialogAnswer> answers) {
    Boot("01 00 00 00");
    Request(1, 0x8000000E);
    dialogs.script = std::move(answers);
    ReadyToBoot();
  }
};

TEST_F(TriggersTest, TheLoadPublishesTheSettings) {
  for (const bool on : {false, true}) {
    Boot(on ? "01 01 00 00" : "00 00 01 01");
    EXPECT_EQ(firmware.protocols.Has<NetworkRecoveryEnabledProtocol>(), on);
    EXPECT_THAT(firmware.pcds.History({kRecoveryPcdTokenSpaceGuid, 0x2000002B}), ElementsAre(on));
  }
}

TEST_F(TriggersTest, APendingRequestStartsOnceWithTheToken) {
  Boot("01 00 00 00");
  Request(0, 5);
  ReadyToBoot();
  EXPECT_THAT(log, IsEmpty());

  Request(1, 0);
  Boot("01 00 00 00");
  ReadyToBoot();
  ReadyToBoot();
  EXPECT_THAT(log, ElementsAre("5/5A/0/0", "6/5A/2/0", "local"));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(TriggersTest, ALateLoadFetchesTheTokenAtOnceAndAShortOneIsRefused) {
  Request(1, 0);
  firmware.variables.SetData(kQvZorVariable, Hex("00 00 00 00"));
  for (const uint32_t size : {34, 32}) {
    firmware.PowerCycle();
    neighbours.token_answer_size = size;
    firmware.protocols.InstallMarker<EndOfDxeReachedProtocol>();
    ASSERT_OK(firmware.Load<Revanta>());
    ReadyToBoot();
    EXPECT_THAT(log, ElementsAre(size == 34 ? "5/5A/0/0" : "5/00/0/0"));
  }
}

TEST_F(TriggersTest, ALegacyBootOnTheFastPathCountsAsABootFailureOnce) {
  Boot("01 00 01 00");
  EXPECT_THAT(firmware.events.MembersOf(kLegacyBootEventGroupGuid), IsEmpty());
  SetFastPathBit(true);
  Boot("01 00 00 00");
  EXPECT_THAT(firmware.events.MembersOf(kLegacyBootEventGroupGuid), IsEmpty());

  Boot("01 00 01 00");
  EXPECT_THAT(firmware.events.MembersOf(kLegacyBootEventGroupGuid), ElementsAre(Tpl::kNotify));
  firmware.events.SignalGroup(kLegacyBootEventGroupGuid);
  firmware.events.SignalGroup(kLegacyBootEventGroupGuid);
  EXPECT_THAT(log, ElementsAre("5/5A/0/0", "6/5A/1/0", "local"));
}

TEST_F(TriggersTest, TheRetryScreenShowsTheReasonAndTimesOutIntoAnotherAttempt) {
  AnswerRetryScreen({kTimedOut});
  const ShownBox& box = dialogs.boxes.at(0);
  EXPECT_EQ(box.title, u"QV Oriskel Failed");
  EXPECT_THAT(box.lines, ElementsAre(testing::_, u"", u"Unknown error", u"Error 0x8000000E", u"",
                                     testing::_, u""));
  EXPECT_EQ(box.timeout_seconds, 30);
  EXPECT_THAT(log, ElementsAre("5/5A/0/0", "6/5A/2/0", "local"));

  AnswerRetryScreen({Failed(Status::kDeviceError)});
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(TriggersTest, EscOnlyStopsTheCountDownAndPostponingStartsTheHelper) {
  AnswerRetryScreen({kEscaped, kEscaped, Chosen(1)});
  EXPECT_EQ(dialogs.boxes.back().timeout_seconds, std::nullopt);
  ASSERT_THAT(firmware.images.StartedPaths(), ElementsAre(FlashFile(kHelperFile)));
  EXPECT_EQ(firmware.images.loads[0].load_options, Join({Hex("F0 00"), Blob(32, 0x5A)}));
  EXPECT_EQ(firmware.images.loads[0].start_tpl, Tpl::kApplication);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(TriggersTest, OnlyAnAdministratorCancels) {
  AnswerRetryScreen({Chosen(2)});
  EXPECT_THAT(log, ElementsAre("log in", "7/5A/0/0"));

  neighbours.answers["log in"] = Status::kSecurityViolation;
  AnswerRetryScreen({Chosen(2)});
  EXPECT_THAT(log, ElementsAre("log in"));

  Boot("01 00 00 00");
  firmware.protocols.Remove<PasswordAuthBasicProtocol>();
  dialogs.script = {Chosen(2)};
  ReadyToBoot();
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(TriggersTest, AFailedAllocationNeitherFailsTheLoadNorLeaks) {
  const size_t failures = firmware.FailEachAllocation({
      .arrange =
          [&] {
            firmware.variables.SetData(kQvZorVariable, Hex("01 01 01 01"));
            SetFastPathBit(true);
            Request(1, 5);
            dialogs.script = {Chosen(0)};
          },
      .act =
          [&] {
            ASSERT_OK(firmware.Load<Revanta>());
            firmware.events.SignalGroup(kEndOfDxeEventGroupGuid);
            ReadyToBoot();
          },
      .verify =
          [&] {
            EXPECT_EQ(firmware.events.tpl(), Tpl::kApplication);
            EXPECT_THAT(services.open_sessions, IsEmpty());
            if (!firmware.memory.allocation_failed()) EXPECT_EQ(log.back(), "launch");
          },
  });
  EXPECT_GT(failures, 0);
}

using BareMachineTest = FirmwareTest;

TEST_F(BareMachineTest, RevantaLoadsWithoutAnyOptionalService) {
  for (const Guid& protocol : {SmmCommunicationProtocol::kGuid, PcdProtocol::kGuid,
                               EfiPcdProtocol::kGuid, HiiDatabaseProtocol::kGuid}) {
    firmware.protocols.Remove(protocol);
  }
  firmware.variables.SetData(kQvZorVariable, Hex("01 01 01 01"));
  firmware.variables.Set(kOsRecoveryNeededVariable, true);
  firmware.variables.Set(kOsRecoveryStatusVariable, 5);
  ASSERT_OK(firmware.Load<Revanta>());
  firmware.events.SignalGroup(kEndOfDxeEventGroupGuid);
  firmware.events.SignalGroup(kReadyToBootEventGroupGuid);
  EXPECT_EQ(firmware.protocols.Find<OsRecoveryProtocol>()->StartRecovery(RecoveryType::kUser, {}),
            Status::kNotFound);
}

}  // namespace
}  // namespace qv::revanta
