#include "drivers/popup-dialog/code_entry.h"
#include "tests/host/drivers/popup-dialog/parleywell_fixture.h"

namespace qv::popup_dialog {
namespace {

constexpr CodeBase kDecimal = CodeBase::kDecimal;
constexpr CodeBase kHex = CodeBase::kHexadecimal;
constexpr const char16_t* kLines[24] = {u"One"};

// Its bytes are 12 34 56 78 9A..., so the first four are the number 2018915346.
constexpr RandomServicesProtocol kRandom{.GetRandomBytes = [](void* buffer, size_t size) EFIAPI {
  for (size_t i = 0; i < size; ++i) static_cast<uint8_t*>(buffer)[i] = 0x12 + 0x22 * i;
  return Status::kSuccess;
}};

class CodeDialogTest : public ParleywellTest {
 protected:
  Status Enter(uint64_t code, size_t digits = 4, CodeBase base = kDecimal, size_t seconds = 0) {
    return Popup().CodeEntryDialogEx(u"Title", lines, 1, u"Prompt", code, digits, true, true, base,
                                     seconds, true, false);
  }
  Status Confirm(size_t digits = 4, bool skip = false) {
    return Popup().RandomCodeDialogEx(u"Title", lines, 1, u"Prompt", digits, true, kDecimal, 0,
                                      true, skip);
  }

  const char16_t* lines[2] = {u"One"};
};

TEST_F(CodeDialogTest, TheCodeShownIsTheCodeToType) {
  struct Case {
    uint64_t code;
    size_t digits;
    CodeBase base;
    std::u16string shown;
    std::u16string keys;
    Status status = Status::kSuccess;
  };
  const Case kCases[] = {
      {123456, 4, kDecimal, u"1234", u"1234\r"},
      {42, 4, kDecimal, u"0042", u"0042\n"},
      {42, 4, CodeBase{2}, u"0042", u"a0042\r"},
      {0xF'00AB'CDEF, 8, kHex, u"00ABCDEF", u"00abCgDef\r"},
      {0xFFFFFFFF, 16, kDecimal, u"0000004294967295", u"0000004294967295\r"},
      {0xFFFFFFFF, kUnpaddedCode, kDecimal, u"4294967295", u"4294967295\r"},
      {0x2A, kUnpaddedCode, kHex, u"2A", u"2a0\r", Status::kAborted},
      {1234, 4, kDecimal, u"1234", u"12345\r"},
      {1234, 4, kDecimal, u"1234", u"\b19\b234\r"},
      {1234, 4, kDecimal, u"1234", u"123\r", Status::kAborted},
      {1234, 4, kDecimal, u"1234", u"1235\r", Status::kAborted},
  };
  for (const Case& test : kCases) {
    SCOPED_TRACE(ToString(test.keys));
    console.Type(test.keys);
    EXPECT_EQ(Enter(test.code, test.digits, test.base), test.status);
    EXPECT_EQ(dialogs.boxes.back().lower_lines.at(3), test.shown);
    EXPECT_EQ(services.beeps.back(), test.status.IsError() ? "failure" : "success");
  }
}

TEST_F(CodeDialogTest, ARandomCodeIsBracketedAndIgnoresKeysTypedAhead) {
  firmware.protocols.Install(&kRandom);
  EnterFactoryDialogMode();
  console.PressAhead(kEnterKey);
  console.Type(u"18\r");

  // Two digits take two random bytes: 0x3412 is 13330.
  EXPECT_EQ(Confirm(2), Status::kAborted);

  const ShownBox& box = dialogs.boxes.back();
  EXPECT_THAT(box.lines, ElementsAre(u"One"));
  EXPECT_THAT(box.lower_lines, ElementsAre(u"", u"Prompt", u"", u"13", u"", u"18"));
  EXPECT_EQ(box.hint, std::nullopt);
  EXPECT_THAT(PromptFlagHistory(), ElementsAre(1, 0));
  EXPECT_THAT(services.beeps, ElementsAre("prompt", "prompt", "failure", "failure"));
  constexpr SystemState kWaiting{2}, kRunning{1};
  EXPECT_THAT(services.states_set,
              ElementsAre(kWaiting, kRunning, kWaiting, kRunning, kWaiting, kRunning));

  console.Type(u"2018915346\r");
  EXPECT_OK(Confirm(kUnpaddedCode));
}

TEST_F(CodeDialogTest, NothingIsShownWithoutRandomBytesOrWhenSkipped) {
  EXPECT_EQ(Confirm(), Status::kNotFound);
  const RandomServicesProtocol no_source{};
  firmware.protocols.Install(&no_source);
  EXPECT_EQ(Confirm(4, true), Status::kNotFound);

  services.prompts_disabled = true;
  EXPECT_OK(Confirm(4, true));
  EXPECT_OK(Popup().CodeEntryDialogEx(u"", lines, 1, u"", 1, 4, true, true, kHex, 0, true, true));
  EXPECT_EQ(dialogs.draw_count, 0);
  EXPECT_THAT(services.beeps, IsEmpty());
}

TEST_F(CodeDialogTest, EscCancelsOnlyFromVersionTwoOn) {
  firmware.protocols.Install(&kRandom);
  const auto& first = *firmware.protocols.Find<PopupDialogV1Protocol>();
  const auto& second = *firmware.protocols.Find<PopupDialogV2Protocol>();

  console.Press(kEscapeKey);
  console.Type(u"7\r");
  EXPECT_OK(first.CodeEntryDialogV1(u"", lines, 1, u"Prompt", 7, 1, false, false, kDecimal, 0));
  EXPECT_THAT(dialogs.boxes.back().lower_lines, ElementsAre(u"", u"Prompt"));

  console.Press(kEscapeKey);
  console.Type(u"2018\r");
  EXPECT_OK(first.RandomCodeDialogV1(u"", lines, 1, u"", 4, true, kDecimal, 0));

  console.Type(u"2018");
  console.Press(kEscapeKey);
  EXPECT_EQ(second.RandomCodeDialog(u"", lines, 1, u"", 4, true, kDecimal, 0, true),
            Status::kAborted);
}

TEST_F(CodeDialogTest, SixteenRowsPageTwoStepsWithHintsEveryTime) {
  lines[0] = u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16";
  for (int dialog = 0; dialog < 2; ++dialog) {
    dialogs.boxes.clear();
    for (const char key : std::string_view("udddu")) {
      console.Press(key == 'u' ? ScanCode::kPageUp : ScanCode::kPageDown);
    }
    console.Press(kEscapeKey);
    EXPECT_EQ(Enter(1), Status::kAborted);

    std::vector<std::pair<size_t, std::u16string>> pages;
    for (const ShownBox& box : dialogs.boxes) pages.emplace_back(box.first_row, box.hint.value());
    using testing::Pair;
    EXPECT_THAT(pages, ElementsAre(Pair(0, u"Press Page Down for more info."),
                                   Pair(1, u"Press Page Up or Page Down for more info."),
                                   Pair(2, u"Press Page Up for more info."),
                                   Pair(1, u"Press Page Up or Page Down for more info.")));
    EXPECT_EQ(dialogs.boxes[0].row_count, 14);
  }
}

TEST_F(CodeDialogTest, ItCountsDownOverTheEndOfAMonth) {
  firmware.clock.Set(2024, 2, 29, 23, 59, 59);
  EXPECT_EQ(Enter(1, 4, kDecimal, 2), Status::kNotFound);

  EXPECT_EQ(firmware.clock.elapsed(), 2s);
  ASSERT_EQ(dialogs.boxes.size(), 2);
  EXPECT_EQ(dialogs.boxes[0].lower_lines.back(), u"Seconds Remaining: 2");
  EXPECT_EQ(dialogs.boxes[1].lower_lines.back(), u"Seconds Remaining: 1");
  EXPECT_EQ(services.beeps.back(), "failure");
}

TEST(SecondsBetweenTest, BorrowsFromTheRightMonthAndANewYearEndsEveryWait) {
  EXPECT_EQ(SecondsBetween({2023, 2, 28, 23, 59, 50}, {2023, 3, 1, 1, 1, 0}), 3670);
  EXPECT_EQ(SecondsBetween({2024, 2, 28, 23, 59, 50}, {2024, 3, 1, 0, 0, 0}), 86410);
  EXPECT_GT(SecondsBetween({2023, 12, 31, 23, 59, 59}, {2024, 1, 1, 0, 0, 0}), 0xFFFF);
}

TEST_F(CodeDialogTest, ABoxThatCannotBeDrawnTakesNoKeysAndDoesNotHang) {
  dialogs.draw_status = Status::kDeviceError;
  console.Type(u"0001\r");
  EXPECT_EQ(Enter(1), Status::kDeviceError);
  EXPECT_EQ(Enter(1, 4, kDecimal, 1), Status::kNotFound);
  EXPECT_THAT(PromptFlagHistory(), ElementsAre(1, 0, 1, 0));
}

TEST_F(CodeDialogTest, BadArgumentsAreRefused) {
  const auto random = firmware.protocols.Find<PopupDialogV1Protocol>()->RandomCodeDialogV1;
  for (const Status status : {Enter(1, 0), Enter(1, 17), Enter(1, 4, kDecimal, 0x10000),
                              random(u"", kLines, 23, u"", 4, true, kHex, 0),
                              random(u"", kLines, 0, u"", 4, true, kHex, 0),
                              random(u"", kLines, 1, nullptr, 4, true, kHex, 0)}) {
    EXPECT_EQ(status, Status::kInvalidParameter);
  }
  firmware.protocols.Remove<MessageDialogProtocol>();
  EXPECT_EQ(Enter(1, kUnpaddedCode, kDecimal, 0x10000), Status::kOutOfResources);
}

TEST_F(CodeDialogTest, WithoutMemoryItWorksOrSaysSo) {
  firmware.FailEachAllocation({
      .arrange =
          [&] {
            PowerOn();
            firmware.protocols.Install(&kRandom);
            console.Type(u"2018\r");
          },
      .act =
          [&] {
            const Status status = Confirm();
            EXPECT_EQ(status, dialogs.boxes.empty() ? Status::kOutOfResources : Status::kSuccess);
            EXPECT_FALSE(firmware.pcds.Value<bool>({kUiPcdTokenSpaceGuid, 0x20000022}));
          },
  });
}

}  // namespace
}  // namespace qv::popup_dialog
