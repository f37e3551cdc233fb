#include "lib/uefi/dxe/events.h"
#include "tests/host/drivers/popup-dialog/parleywell_fixture.h"

namespace qv::popup_dialog {
namespace {

constexpr const char16_t* kLines[23] = {u"One", u"Two"};
constexpr InputKey kKeys[] = {{ScanCode::kF1, 0}, kEnterKey};

class KeyDialogTest : public ParleywellTest {
 protected:
  Status Ask(bool countdown, size_t seconds, bool skip = false) {
    return Popup().KeyDialogEx(u"Title", kLines, 2, kKeys, 2, countdown, seconds, &index, skip);
  }

  size_t index = 99;
};

TEST_F(KeyDialogTest, OnlyAListedKeyEndsIt) {
  EnterFactoryDialogMode();
  for (int i = 0; i < 20; ++i) console.PressAhead({ScanCode::kF1, u'x'});
  console.Press(kEnterKey, 2500ms);

  const TplScope as_in_a_notification(Tpl::kNotify);
  EXPECT_OK(Ask(false, 0));

  EXPECT_EQ(index, 1);
  EXPECT_EQ(firmware.events.tpl(), Tpl::kNotify);
  EXPECT_EQ(dialogs.boxes.at(0).title, u"Title");
  EXPECT_THAT(dialogs.boxes.at(0).lines, ElementsAre(u"One", u"Two"));
  EXPECT_EQ(dialogs.draw_count, 3);
  EXPECT_EQ(console.times_cleared, 1);
  EXPECT_THAT(PromptFlagHistory(), ElementsAre(1, 0));
  EXPECT_THAT(services.beeps, ElementsAre("prompt"));
  EXPECT_THAT(services.states_set, ElementsAre(SystemState{2}, SystemState{1}));
}

TEST_F(KeyDialogTest, ItCountsDownAndTimesOutEvenIfItCannotBeDrawn) {
  dialogs.draw_status = Status::kDeviceError;
  EXPECT_EQ(Ask(true, 10), Status::kTimeout);

  EXPECT_EQ(index, 2);
  EXPECT_EQ(firmware.clock.elapsed(), 10s);
  ASSERT_EQ(dialogs.boxes.size(), 10);
  EXPECT_THAT(dialogs.boxes[0].lines,
              ElementsAre(u"One", u"Two", u" ", u"Seconds Remaining:   10"));
  EXPECT_EQ(dialogs.boxes[9].lines.back(), u"Seconds Remaining:    1");
  EXPECT_THAT(services.states_set, IsEmpty());
}

TEST_F(KeyDialogTest, AHiddenTimeOutDrawsOnceAndAKeyInItsLastSecondCounts) {
  console.Press(ScanCode::kF1, 2900ms);
  EXPECT_OK(Ask(false, 3));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(dialogs.draw_count, 1);
}

TEST_F(KeyDialogTest, BadArgumentsOrNoRendererTouchNothing) {
  const auto key_dialog = firmware.protocols.Find<PopupDialogV1Protocol>()->KeyDialog;
  for (const Status status : {
           key_dialog(nullptr, kLines, 2, kKeys, 2, false, 1, &index),
           key_dialog(u"", nullptr, 2, kKeys, 2, false, 1, &index),
           key_dialog(u"", kLines, 0, kKeys, 2, false, 1, &index),
           key_dialog(u"", kLines, 23, kKeys, 2, false, 1, &index),
           key_dialog(u"", kLines, 2, nullptr, 2, false, 1, &index),
           key_dialog(u"", kLines, 2, kKeys, 0, false, 1, &index),
           key_dialog(u"", kLines, 2, kKeys, 2, true, 0, &index),
           key_dialog(u"", kLines, 2, kKeys, 2, false, 0x10000, &index),
           key_dialog(u"", kLines, 2, kKeys, 2, false, 1, nullptr),
       }) {
    EXPECT_EQ(status, Status::kInvalidParameter);
  }
  firmware.protocols.Remove<MessageDialogProtocol>();
  EXPECT_EQ(Ask(false, 1), Status::kNotFound);
  EXPECT_THAT(PromptFlagHistory(), IsEmpty());
  EXPECT_THAT(services.beeps, IsEmpty());
}

TEST_F(KeyDialogTest, ItIsSkippedOnlyWhenCallerAndPlatformAgree) {
  EXPECT_EQ(Ask(false, 1, true), Status::kTimeout);
  services.prompts_disabled = true;
  EXPECT_EQ(Ask(false, 1, false), Status::kTimeout);
  services.ppi_status = Status::kDeviceError;
  EXPECT_EQ(Ask(false, 1, true), Status::kTimeout);

  services.ppi_status = Status::kSuccess;
  EXPECT_OK(Ask(false, 1, true));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(dialogs.draw_count, 3);
}

TEST_F(KeyDialogTest, ItNeedsNothingButTheRenderer) {
  firmware.ReplaceMachine();
  firmware.protocols.Remove<PcdProtocol>();
  firmware.protocols.Remove<EfiPcdProtocol>();
  ASSERT_OK(firmware.Load<Parleywell>());
  dialogs.Install();

  console.Press(kEnterKey);
  EXPECT_OK(Ask(false, 0, true));
  EXPECT_EQ(index, 1);
}

TEST_F(KeyDialogTest, WithoutMemoryItInstallsAllVersionsOrNoneAndShowsAllLinesOrNone) {
  firmware.FailEachAllocation({
      .arrange = [&] { dialogs.Install(); },
      .act =
          [&] {
            const bool loaded = !firmware.Load<Parleywell>().IsError();
            EXPECT_EQ(firmware.protocols.Has<PopupDialogV1Protocol>(), loaded);
            if (!loaded) return;
            const Status status = Ask(true, 1);
            EXPECT_EQ(status, dialogs.boxes.empty() ? Status::kOutOfResources : Status::kTimeout);
            for (const ShownBox& box : dialogs.boxes) EXPECT_EQ(box.lines.size(), 4);
          },
  });
}

}  // namespace
}  // namespace qv::popup_dialog
