#include "qv/factory.h"
#include "tests/host/drivers/os-recovery/revanta/fixture.h"

namespace qv::revanta {
namespace {

constexpr Guid kUiClient = "09F004D3-38F7-4DFE-AFA2-EF2DEE284130"_guid;
constexpr Guid kAgentFile = "5E4A9C26-76EA-4301-8EA7-B9DDBF341D1C"_guid;

TEST_F(RevantaTest, TheSettingsAndTheTypeDecideWhatStarts) {
  const struct {
    const char* settings;
    uint32_t type;
    Status status;
    const char* last_step;
  } cases[] = {
      {"00 01 01 01", 0, Status::kSuccess, "5/00/0/0"},
      {"00 01 01 01", 9, Status::kSuccess, "5/00/0/0"},
      {"01 00 00 00", 1, Status::kAborted, "5/00/0/0"},
      {"01 00 01 00", 1, Status::kSuccess, "local"},
      {"01 00 00 01", 2, Status::kSuccess, "local"},
      {"80 02 00 01", 3, Status::kSuccess, "launch"},
      {"01", 3, Status::kSuccess, "local"},
      {"01 01 01 01", 4, Status::kAborted, "5/00/0/0"},
  };
  for (const auto& [settings, type, status, last_step] : cases) {
    SCOPED_TRACE(testing::Message() << settings << ", type " << type);
    Boot(settings);
    EXPECT_EQ(StartRecovery(type), status);
    EXPECT_EQ(log.back(), last_step);
  }
}

TEST_F(RevantaTest, TheBypassSmmOrMissingSettingsStopARecovery) {
  Boot("01 00 00 00");
  services.bypassed = true;
  EXPECT_EQ(StartRecovery(3), Status::kNotFound);
  services.bypassed = false;
  firmware.variables.Erase(kQvZorVariable);
  EXPECT_EQ(StartRecovery(3), Status::kNotFound);
  neighbours.answers["5/00/0/0"] = Status::kAccessDenied;
  EXPECT_EQ(StartRecovery(3), Status::kAccessDenied);
  EXPECT_THAT(log, ElementsAre("5/00/0/0", "5/00/0/0"));
}

TEST_F(RevantaTest, InFactoryModeOnlyTheUsersLocalRecoveryIsLeft) {
  Boot("00 01 00 00");
  firmware.variables.Set(kFactoryConfigFlagsVariable, {.factory_mode = true});
  neighbours.answers["local"] = Status::kLoadError;
  EXPECT_EQ(StartRecovery(2), Status::kNotFound);
  EXPECT_EQ(StartRecovery(0), Status::kLoadError);
  EXPECT_THAT(log, ElementsAre("local"));

  Boot("01 01 01 01");
  EXPECT_FALSE(firmware.protocols.Has<OsRecoveryProtocol>());
  EXPECT_THAT(firmware.events.MembersOf(kReadyToBootEventGroupGuid), IsEmpty());
}

TEST_F(RevantaTest, TheUserChoosesTheSource) {
  const struct {
    bool network;
    DialogAnswer answer;
    const char* last_step;
  } cases[] = {
      {true, Chosen(0), "launch"},
      {true, Chosen(1), "local"},
      {true, Chosen(2), "5/00/0/0"},
      {false, Chosen(0), "local"},
      {false, Chosen(1), "5/00/0/0"},
      {false, kEscaped, "5/00/0/0"},
      {false, Failed(Status::kDeviceError), "5/00/0/0"},
  };
  dialogs.on_show = [&](auto&) { EXPECT_THAT(services.open_sessions, ElementsAre(kUiClient)); };
  for (const auto& [network, answer, last_step] : cases) {
    Boot(network ? "01 01 00 00" : "01 00 00 00");
    dialogs.script = {answer};
    const Status status = StartRecovery(0);
    EXPECT_EQ(log.back(), last_step);
    EXPECT_EQ(status, log.size() == 1 ? Status::kAborted : Status::kSuccess);

    const ShownBox& box = dialogs.boxes.at(0);
    EXPECT_EQ(box.items.front(), network ? u"Restore from network" : u"Restore from local drive");
    EXPECT_EQ(box.default_item, 2);
    EXPECT_FALSE(box.timeout_seconds || box.as_buttons);
  }
}

TEST_F(RevantaTest, ABootFailureMayNeedTheCode) {
  Boot("01 00 01 01");
  popups.script = {kEscaped, kConfirmed};
  EXPECT_EQ(StartRecovery(1), Status::kAborted);
  EXPECT_EQ(StartRecovery(1), Status::kSuccess);
  EXPECT_THAT(log, ElementsAre("5/00/0/0", "5/00/0/0", "6/00/1/0", "local"));

  const ShownPopup& popup = popups.popups.at(0);
  EXPECT_EQ(popup.title, u"QV Oriskel");
  EXPECT_EQ(popup.lines.at(1),
            u"WARNING: This operation will destroy the existing content on the drive.");
  EXPECT_FALSE(popup.skip);
}

TEST_F(RevantaTest, TheAgentGetsBothRecordsInAsciiAndNoCopyIsLeft) {
  Boot("01 01 00 00");
  firmware.images.on_start = [](auto&) { return Status::kAlreadyStarted; };
  RecoveryToken token;
  token.fill(0x77);
  EXPECT_EQ(StartRecovery(3, &token), Status::kSuccess);

  EXPECT_THAT(firmware.images.StartedPaths(), ElementsAre(FlashFile(kAgentFile)));
  EXPECT_THAT(log,
              ElementsAre("5/77/0/0", "prepare", "6/77/3/1", "image data", "agent data", "launch"));
  EXPECT_THAT(neighbours.records,
              ElementsAre("A,,,http://agent/A", "I,alice,hunter2,http://image"));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"hunter2")));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(BlobOf("hunter2")));
}

TEST_F(RevantaTest, AStepThatFailsEndsTheLaunchInTheFailureBox) {
  for (const char* step : {"prepare", "image data", "agent data", "launch"}) {
    Boot("01 01 00 00");
    neighbours.answers = {{step, Status::kDeviceError}};
    dialogs.script = {Chosen(0)};
    EXPECT_EQ(StartRecovery(3), Status::kDeviceError);
    EXPECT_EQ(log.back(), step);
    EXPECT_EQ(dialogs.boxes.at(0).title, u"QV Velmora-requested operating system recovery failed.");
  }
}

TEST_F(RevantaTest, TheFailureBoxShutsDownUnlessTheUserGoesOn) {
  neighbours.answers["local"] = Status::kLoadError;
  const std::pair<DialogAnswer, std::optional<ResetType>> cases[] = {
      {Chosen(0), std::nullopt},
      {kEscaped, std::nullopt},
      {Chosen(1), ResetType::kShutdown},
      {kTimedOut, ResetType::kShutdown},
  };
  for (const auto& [answer, reset] : cases) {
    Boot("01 00 01 00");
    dialogs.script = {answer};
    EXPECT_EQ(ResetBy([&] { return StartRecovery(1); }), reset);
    const ShownBox& box = dialogs.boxes.at(0);
    EXPECT_EQ(box.title, u"Boot-failure-initiated operating system recovery failed.");
    EXPECT_THAT(box.items, ElementsAre(u"Continue", u"ShutDown"));
    EXPECT_EQ(box.timeout_seconds, 120);
  }

  Boot("01 00 01 00");
  EXPECT_EQ(StartRecovery(2), Status::kLoadError);
  EXPECT_THAT(dialogs.boxes, IsEmpty());
}

TEST_F(RevantaTest, EachMissingServiceFailsTheLaunch) {
  for (const Guid& missing :
       {NetworkBootPrepareProtocol::kGuid, RecoveryAgentLaunchProtocol::kGuid,
        OsRecoveryProvisioningProtocol::kGuid, LocalRecoveryProtocol::kGuid}) {
    Boot(missing == LocalRecoveryProtocol::kGuid ? "01 00 00 00" : "01 01 00 00");
    firmware.protocols.Remove(missing);
    EXPECT_EQ(StartRecovery(2), Status::kNotFound);
  }

  Boot("01 01 00 00");
  firmware.images.on_load = [](auto&) { return Status::kLoadError; };
  EXPECT_EQ(StartRecovery(2), Status::kLoadError);
}

}  // namespace
}  // namespace qv::revanta
