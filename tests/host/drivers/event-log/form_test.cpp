#include "tests/host/drivers/event-log/fixture.h"

namespace qv::event_log {
namespace {

using FormTest = ChronwellTest;

TEST_F(FormTest, RecordsThatNoDescriberKnowsGetTheBuiltInTexts) {
  Blob command = Record(kSmcCommand);
  command[0x0A] = 0x12;
  command[0x1D] = 3;
  command[0x20] = 0x1F;
  command[0x21] = 0x0A;
  Blob garbled = Record(9);
  std::fill_n(garbled.begin() + 1, 6, 0xFF);
  SetLog({Record(kCleared), command, garbled});
  OpenSetup();

  const Texts lines = {
      u"07/04/2024  09:05      BIOS Event Log cleared",
      Line(u"SMC Command: 12, Command Status: 03, Command Failure ID: a1f"),
      u"255/255/65535  255      <String not found>",
  };
  EXPECT_EQ(FormLines(), lines);
  EXPECT_EQ(FormLines("de-DE"), lines);
}

TEST_F(FormTest, TheFirstDescriberThatSucceedsWinsAndOtherwiseTheLastDecides) {
  const Surroundings::Description broken{.status = Status::kDeviceError};
  around.describers[0].descriptions = {{1, {u"first"}}, {2, broken}, {3, broken}};
  around.describers[1].descriptions = {{1, {u"unasked"}}, {2, {u"second"}}, {4, broken}};
  SetLog({Record(4), Record(1), Record(2), Record(3)});
  OpenSetup();
  EXPECT_EQ(FormLines(), (Texts{Line(u"first"), Line(u"second"), Line(u"<String not found>")}));
  EXPECT_EQ(around.describers[0].calls, 4);
  EXPECT_EQ(around.describers[1].calls, 3);
}

TEST_F(FormTest, ShowsOnlyWhatTheVariableReallyHolds) {
  const Blob record = Record(kCleared);
  const Texts one_line = {Line(u"BIOS Event Log cleared")};
  const Texts no_log = {u"No events have been logged."};
  const std::pair<Blob, Texts> cases[] = {
      {{}, no_log},
      {Join({{1, 1, 0}, record}), no_log},
      {{0, 0, 0}, {}},
      {{0, 9}, {}},
      {Join({{0, 1, 0}, record, record}), one_line},
      {Join({{0, 255, 0}, record, Blob(47)}), one_line},
  };
  for (const auto& [variable, lines] : cases) {
    firmware.ReplaceMachine();
    if (!variable.empty()) SetLogBytes(variable);
    OpenSetup();
    RefreshForm();
    EXPECT_EQ(FormLines(), lines) << testing::PrintToString(variable);
  }
}

TEST_F(FormTest, IsBuiltOnceAndThenOnlyReworded) {
  auto& descriptions = around.describers[1].descriptions;
  descriptions = {{1, {.status = Status::kNotReady}}, {2, {u"two"}}, {3, {u"three"}}};
  SetLog({Record(1), Record(2), Record(3)});
  ASSERT_OK(firmware.Load<Chronwell>());
  RefreshForm();
  EXPECT_EQ(FormLines(), Texts{u"old line"});
  BuildForm();

  SetLog({Record(kCleared)});
  descriptions = {{1, {u"eins"}}, {2, {u"zwei"}}, {3, {.status = Status::kNotReady}}};
  BuildForm();
  EXPECT_EQ(FormLines(), (Texts{Line(u"two"), Line(u"three")}));
  RefreshForm();
  EXPECT_EQ(FormLines(), (Texts{Line(u"zwei"), Line(u"three")}));
  EXPECT_EQ(FormLines("de-DE"), FormLines());
}

TEST_F(FormTest, NeedsOnlyTheRegistry) {
  SetLog({Record(kCleared)});
  for (const Guid& optional :
       {SetupFormSetHandleProtocol::kGuid, EventLogDescriberProtocol::kGuid,
        UsbFileWriterProtocol::kGuid, MessageDialogProtocol::kGuid, HiiDatabaseProtocol::kGuid}) {
    firmware.protocols.Remove(optional);
  }
  OpenSetup();
  RefreshForm();
  EXPECT_EQ(Export(), Status::kNotFound);
  EXPECT_EQ(FormLines(), Texts{u"old line"});

  firmware.PowerCycle();
  firmware.protocols.Remove<SetupCallbackRegistryProtocol>();
  EXPECT_EQ(firmware.Load<Chronwell>(), Status::kNotFound);
}

// A lack of memory is never taken for a log without events.
TEST_F(FormTest, StaysLoadedAndWellFormedWhicheverAllocationFails) {
  const std::u16string line = Line(u"BIOS Event Log cleared");
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            SetLog({Record(kCleared), Record(kCleared)});
          },
      .act =
          [&] {
            OpenSetup();
            RefreshForm();
          },
      .verify =
          [&] {
            EXPECT_THAT(FormLines(),
                        testing::Each(testing::AnyOf(line, u"old line",
                                                     u"The BIOS Event Log cannot be read.")));
          },
  });
}

}  // namespace
}  // namespace qv::event_log
