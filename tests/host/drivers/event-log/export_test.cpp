#include "tests/host/drivers/event-log/fixture.h"

namespace qv::event_log {
namespace {

// As a variable store that cannot give the log answers.
Status log_read_failure;
Status EFIAPI FailLogRead(const char16_t* name, const Guid* vendor, VariableAttributes* attributes,
                          size_t* size, void* data) {
  if (Text(name) == u"QvBiosAuditLog") return log_read_failure;
  return Variables::Get().GetVariable(name, vendor, attributes, size, data);
}

class ExportTest : public ChronwellTest {
 protected:
  static std::u16string Heading(const std::u16string& count) {
    return u"\uFEFFBios Event Log Version: 0\nBios Event Log Count: " + count +
           u"\n\nDate        Time       Description\n" + std::u16string(119, u'-') + u"\n";
  }

  Blob ExportedFile() {
    EXPECT_OK(Export());
    return around.files.at(u"BiosEventLog.txt");
  }
};

TEST_F(ExportTest, WritesTheWholeRecordsOfTheLogThatTheFormShows) {
  around.describers[1].descriptions = {{1, {u"Überhitzt"}}, {2, {.status = Status::kDeviceError}}};
  SetLogBytes(Join({{0, 12, 0}, Record(kCleared), Record(2), Record(1), Blob(47)}));
  OpenSetup();
  SetLog({});
  EXPECT_EQ(ExportedFile(),
            Utf16(Heading(u"12") + Line(u"BIOS Event Log cleared\n") + Line(u"Überhitzt\n")));
}

TEST_F(ExportTest, WithoutADescriberOnlyTheHeadingIsWritten) {
  firmware.protocols.Remove<EventLogDescriberProtocol>();
  SetLog({Record(kCleared)});
  OpenSetup();
  EXPECT_EQ(FormLines(), Texts{});
  EXPECT_EQ(ExportedFile(), Utf16(Heading(u"1")));
}

TEST_F(ExportTest, SaysSoWhenThereIsNoLog) {
  SetLogBytes({1, 0, 0});
  OpenSetup();
  EXPECT_EQ(ExportedFile(), Utf16(u"\uFEFFNo Bios Event Log Found\n"));
}

TEST_F(ExportTest, ALogThatCannotBeReadIsAFailureAndNoEmptyLog) {
  const Texts unreadable = {u"The BIOS Event Log cannot be read."};
  for (const Status failure : {Status::kOutOfResources, Status::kDeviceError}) {
    SCOPED_TRACE(ToString(failure));
    firmware.ReplaceMachine();
    SetLog({Record(kCleared)});
    log_read_failure = failure;
    firmware.runtime_services.GetVariable = FailLogRead;
    OpenSetup();
    RefreshForm();
    EXPECT_EQ(FormLines(), unreadable);
    EXPECT_EQ(Export(), failure);
    EXPECT_TRUE(around.files.empty());
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].lines, unreadable);
    EXPECT_EQ(dialogs.boxes[0].title, u"Export to USB Key");
  }
}

TEST_F(ExportTest, LeavesOutWhatDoesNotFitInItsRoom) {
  SetLog({Record(1)});
  OpenSetup();
  const std::u16string filling(961 + 240 - Heading(u"1").size() - Line(u"").size(), u'x');
  const std::u16string shorter = filling.substr(1);
  const std::pair<std::u16string, std::u16string> cases[] = {
      {shorter, Line(shorter) + u"\n"}, {filling, Line(filling)}, {filling + u"x", u"\n"}};
  for (const auto& [description, written] : cases) {
    around.describers[0].descriptions = {{1, {description}}};
    EXPECT_EQ(ExportedFile(), Utf16(Heading(u"1") + written)) << description.size();
  }
}

TEST_F(ExportTest, TellsTheUserHowItWent) {
  OpenSetup();
  const std::pair<Status, std::u16string> cases[] = {
      {Status::kSuccess, u"Log successfully saved to USB storage device (BiosEventLog.txt)."},
      {Status::kNotFound, u"File not found in USB storage device"},
      {Status::kVolumeFull,
       u"The file cannot be accessed.  Please insert a USB storage device and try again."},
  };
  for (const auto& [status, message] : cases) {
    dialogs.boxes.clear();
    around.write_status = status;
    EXPECT_EQ(Export(), status);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    const ShownBox& box = dialogs.boxes[0];
    EXPECT_EQ(box.title, u"Export to USB Key");
    EXPECT_EQ(box.lines, Texts{message});
    EXPECT_EQ(box.items, Texts{u"OK"});
    EXPECT_FALSE(box.timeout_seconds);
  }

  dialogs.boxes.clear();
  firmware.protocols.Remove<UsbFileWriterProtocol>();
  EXPECT_EQ(Export(), Status::kNotFound);
  EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(ExportTest, WritesTheWholeFileOrNoneWhicheverAllocationFails) {
  around.describers[1].descriptions = {{1, {u"one"}}};
  const Blob whole = Utf16(Heading(u"2") + Line(u"BIOS Event Log cleared\n") + Line(u"one\n"));
  Status status{};
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            SetLog({Record(kCleared), Record(1)});
            OpenSetup();
          },
      .act = [&] { status = Export(); },
      .verify =
          [&] {
            if (status == Status::kOutOfResources) {
              EXPECT_TRUE(around.files.empty() && dialogs.boxes.empty());
            } else {
              EXPECT_EQ(around.files.at(u"BiosEventLog.txt"), whole);
            }
          },
  });
}

}  // namespace
}  // namespace qv::event_log
