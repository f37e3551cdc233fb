#include "drivers/presence-confirm/clearwick/clearwick.h"

#include "qv/fast_boot.h"
#include "qv/setup_defaults.h"
#include "qv/setup_front_end.h"
#include "qv/smm_messages.h"
#include "qv/token_spaces.h"
#include "tests/fake/dialogs.h"
#include "tests/fake/prompt_services.h"
#include "tests/fake/test.h"

namespace qv::clearwick {
namespace {

using namespace fake;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

constexpr Guid kStringsGuid = "DF639C97-21DD-48AF-A0DE-78CC2D95DC55"_guid;

struct Received {
  int count;
  int kind;
  uint64_t item;
  Blob data;
};

class ClearwickTest : public FirmwareTest {
 protected:
  ClearwickTest() {
    firmware.AtEveryPowerOn([this] {
      received.clear();
      popups.Install();
      services.Install();
      firmware.communication.OnMessage(SetupDefaultsSmmRequest::kGuid, [this](auto body) {
        Handle(*reinterpret_cast<SetupDefaultsSmmRequest*>(body.data()));
      });
    });
  }

  void Handle(SetupDefaultsSmmRequest& request) {
    EXPECT_EQ(request.status, Status::kNotStarted);
    const auto& entry = *reinterpret_cast<const SetupDefaultsEntry*>(request.entry);
    EXPECT_TRUE(firmware.communication.InRegion(&entry, sizeof entry));
    EXPECT_TRUE(!entry.data || firmware.communication.InRegion(entry.data, entry.size));
    received.push_back({request.count, static_cast<int>(request.kind), entry.item,
                        entry.data ? BlobAt(entry.data, entry.size) : Blob()});
    request.status = smm_status;
  }

  void BootWithRequest() {
    firmware.variables.Set(kClearSecurityOperationVariable, true);
    if (firmware.Load<Clearwick>().IsError()) return;
    EXPECT_THAT(popups.popups, IsEmpty());
    firmware.protocols.InstallMarker<SetupReadyProtocol>();
  }

  const SetupDefaultsProtocol& Service() {
    return *firmware.protocols.Find<SetupDefaultsProtocol>(ImageHandle());
  }
  bool ResetRecorded() {
    return firmware.pcds.Value<bool>({kSecurityRequestTokenSpaceGuid, 0x40000002});
  }
  Blob Request() { return firmware.variables.Data(kClearSecurityOperationVariable); }

  PopupDialogs popups;
  PromptServices services;
  Status smm_status = Status::kSuccess;
  std::vector<Received> received;
};

TEST_F(ClearwickTest, WithoutARequestTheBootIsLeftAlone) {
  firmware.variables.Set(kClearSecurityOperationVariable, false);
  ASSERT_OK(firmware.Load<Clearwick>());
  firmware.protocols.InstallMarker<SetupReadyProtocol>();
  EXPECT_FALSE(firmware.protocols.Has<FastBootInhibitProtocol>());
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(ClearwickTest, TheCodeResetsTheSecuritySettings) {
  popups.script = {kConfirmed};
  popups.on_show = [&](auto&) { EXPECT_THAT(services.open_sessions, ElementsAre(kStringsGuid)); };
  BootWithRequest();

  const ShownPopup& popup = popups.popups.at(0);
  EXPECT_EQ(popup.title, u"Security Feature Reset Request");
  EXPECT_EQ(popup.prompt, u"Number below + ENTER - complete/accept the change");
  ASSERT_EQ(popup.lines.size(), 10);
  EXPECT_EQ(popup.lines[4], u"Reset Security Defaults (023)");
  EXPECT_EQ(popup.lines[9], u"ESC - continue without changing");
  EXPECT_EQ(popup.digits, 4);
  EXPECT_EQ(popup.timeout_seconds, 0);
  EXPECT_TRUE(popup.show_typed && popup.esc_cancels && popup.skip);

  EXPECT_TRUE(firmware.protocols.Has<FastBootInhibitProtocol>());
  EXPECT_THAT(received, ElementsAre(FieldsAre(1, 4, 4, IsEmpty())));
  EXPECT_TRUE(ResetRecorded());
  EXPECT_THAT(Request(), IsBytes("00"));
  EXPECT_EQ(firmware.hii.HandleOf(kStringsGuid), nullptr);
  EXPECT_THAT(services.open_sessions, IsEmpty());
}

TEST_F(ClearwickTest, EveryAnswerIsFinal) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    size_t requests_sent;
    bool recorded;
  };
  const Case kCases[] = {
      {"Esc", [&] { popups.script = {kEscaped}; }, 0, false},
      {"no dialog service", [&] { firmware.protocols.Remove<PopupDialogProtocol>(); }, 0, false},
      {"bypassed", [&] { services.bypassed = true; }, 1, true},
      {"bypassed, and SMM refuses", [&] { smm_status = Status::kAccessDenied; }, 1, false},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    firmware.ReplaceMachine();
    test.arrange();
    BootWithRequest();
    EXPECT_EQ(received.size(), test.requests_sent);
    EXPECT_EQ(ResetRecorded(), test.recorded);
    EXPECT_THAT(Request(), IsBytes("00"));
  }
}

TEST_F(ClearwickTest, EachMemberForwardsItsKindAndOnlyTheFirstEntry) {
  ASSERT_OK(firmware.Load<Clearwick>());
  firmware.pcds.Set<uint32_t>({kSetupPcdTokenSpaceGuid, 1}, 4);
  const SetupDefaultsEntry entries[] = {{4, u"pwd"}, {5}, {6}};
  const SetupDefaultsRequest request{3, entries};
  smm_status = Status::kWriteProtected;

  std::vector<int> kinds;
  for (const auto member :
       {Service().ApplyFactoryDefaultsRequest, Service().ApplyCustomDefaultsRequest,
        Service().SaveCustomDefaultsRequest, Service().RestoreSecurityDefaultsRequest,
        Service().DefaultsRequestKind5}) {
    EXPECT_EQ(member(nullptr), Status::kInvalidParameter);
    EXPECT_EQ(member(&request), Status::kWriteProtected);
    EXPECT_THAT(received.back(), FieldsAre(3, testing::_, 4, Utf16(u"pw")));
    kinds.push_back(received.back().kind);
  }
  EXPECT_THAT(kinds, ElementsAre(3, 2, 1, 4, 5));
  EXPECT_EQ(received.size(), 5);
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"pw")));
}

TEST_F(ClearwickTest, ARequestThatDoesNotWhollyFitIsNotSent) {
  ASSERT_OK(firmware.Load<Clearwick>());
  firmware.pcds.Set<uint32_t>({kSetupPcdTokenSpaceGuid, 1}, 4);
  const SetupDefaultsEntry entry{4, u"pw"};
  const SetupDefaultsRequest request{1, &entry};

  for (size_t entries = 1; entries <= 3; ++entries) {
    firmware.communication.SetRegions(std::vector<size_t>(entries, 1));
    EXPECT_EQ(Service().SaveCustomDefaultsRequest(&request), Status::kOutOfResources);
  }
  EXPECT_THAT(received, IsEmpty());

  firmware.communication.SetRegions({1, 1, 1, 1});
  firmware.protocols.Remove<SmmCommunicationProtocol>();
  EXPECT_EQ(Service().SaveCustomDefaultsRequest(&request), Status::kNotFound);
}

TEST_F(ClearwickTest, WithoutMemoryNothingIsResetUnlessTheWholeQuestionWasAnswered) {
  firmware.FailEachAllocation({
      .arrange = [&] { popups.script = {kConfirmed}; },
      .act = [&] { BootWithRequest(); },
      .verify =
          [&] {
            EXPECT_EQ(received.size(), popups.popups.size());
            for (const ShownPopup& popup : popups.popups) EXPECT_EQ(popup.lines.size(), 10);
          },
  });
}

using BareClearwickTest = FirmwareTest;

TEST_F(BareClearwickTest, ItLoadsAndRefusesWithNoServiceOfThePlatform) {
  firmware.protocols.Remove<EfiPcdProtocol>();
  firmware.variables.Set(kClearSecurityOperationVariable, true);
  ASSERT_OK(firmware.Load<Clearwick>());
  firmware.protocols.InstallMarker<SetupReadyProtocol>();
  EXPECT_THAT(firmware.communication.messages, IsEmpty());

  const SetupDefaultsRequest request{};
  EXPECT_EQ(firmware.protocols.Find<SetupDefaultsProtocol>()->SaveCustomDefaultsRequest(&request),
            Status::kNotStarted);
}

}  // namespace
}  // namespace qv::clearwick
