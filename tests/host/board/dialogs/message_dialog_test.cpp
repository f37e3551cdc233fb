#include "board/dialogs/dialogs.h"
#include "lib/driver-support/dialog_lists.h"
#include "tests/fake/graphics.h"
#include "tests/fake/test.h"
#include "uefi/bmp.h"

namespace qv::board {
namespace {

using namespace fake;
using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr DialogLineRecord kLine{.text = u"Enter Password"};
constexpr const DialogLineRecord* kLines[] = {&kLine, nullptr};

constexpr DialogItemRecord kYes{u"Yes", 10};
constexpr DialogItemRecord kNo{u"No", 20};
constexpr const DialogItemRecord* kItems[] = {&kYes, &kNo, nullptr};

class MessageDialogTest : public FirmwareTest {
 protected:
  MessageDialogTest() {
    firmware.AtEveryPowerOn([this] { EXPECT_OK(firmware.Load<Dialogs>()); });
  }

  Status Choose(uint16_t default_item, uint8_t seconds = 0) {
    return kMessageDialog.Choose(u"Title", nullptr, kLines, kItems, 0, true, false, default_item,
                                 &value, seconds != 0, seconds, true);
  }

  Status ReadPassword(const ListEntry* hot_keys = nullptr,
                      const KeyboardLayoutMenuHolder* layouts = nullptr, uint16_t seconds = 0) {
    char16_t* text = nullptr;
    const Status status =
        kMessageDialog.ReadPasswordWithLayouts(u"Title", nullptr, kLines, hot_keys, &ending_key,
                                               true, 6, layouts, &length, &text, seconds);
    typed = text ? std::optional<std::u16string>(text) : std::nullopt;
    SecretText::Adopt(text);
    return status;
  }

  bool Shows(std::u16string_view text) {
    for (size_t row = 0; row < Console::kRows; ++row) {
      if (console.Row(row).find(text) != std::u16string::npos) return true;
    }
    return false;
  }

  Console& console = firmware.console;
  uint64_t value = 0;
  InputKey ending_key{};
  uint16_t length = 0;
  std::optional<std::u16string> typed;
};

TEST_F(MessageDialogTest, ABoxIsPaintedAgainOnlyWhenItWasClearedAway) {
  ASSERT_OK(kMessageDialog.DrawBox(u"Title", nullptr, kLines, nullptr));
  const std::u16string first_painting = console.output;
  ASSERT_OK(kMessageDialog.DrawBox(u"Title", nullptr, kLines, nullptr));
  EXPECT_EQ(console.output, first_painting);

  ASSERT_OK(firmware.system.console_out->ClearScreen(firmware.system.console_out));
  ASSERT_OK(kMessageDialog.DrawBox(u"Title", nullptr, kLines, nullptr));
  EXPECT_TRUE(Shows(u"Enter Password"));
}

TEST_F(MessageDialogTest, AChoiceTimesOutWithItsClampedDefaultUnlessSomebodyIsThere) {
  EXPECT_EQ(Choose(7, 3), Status::kTimeout);
  EXPECT_EQ(value, 20);
  EXPECT_EQ(firmware.clock.elapsed(), 3s);
  EXPECT_FALSE(Shows(u"Title"));

  console.Press(ScanCode::kRight);
  console.Press(kEnterKey, 10s);
  EXPECT_OK(Choose(1, 3));
  EXPECT_EQ(value, 10);

  console.Press(kEscapeKey);
  EXPECT_EQ(Choose(0), Status::kAborted);
}

TEST_F(MessageDialogTest, APasswordIsMaskedBoundedAndLeftNowhere) {
  console.Type(u"\bsecx\bret!!\r");
  EXPECT_OK(ReadPassword());
  EXPECT_EQ(typed, u"secret");
  EXPECT_EQ(length, 6);
  EXPECT_EQ(ending_key, kEnterKey);

  console.Type(u"secret");
  console.Press(kEscapeKey);
  EXPECT_EQ(ReadPassword(), Status::kAborted);
  console.Type(u"secret");
  EXPECT_EQ(ReadPassword(nullptr, nullptr, 30), Status::kTimeout);
  EXPECT_EQ(console.output.find(u"sec"), std::u16string::npos);
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"sec")));

  console.Type(u"\r");
  EXPECT_OK(ReadPassword());
  EXPECT_EQ(typed, std::nullopt);
}

TEST_F(MessageDialogTest, OnlyAListedHotKeyEndsAnEntry) {
  ListEntry head;
  HotKeyNode f7{{&head, &head}, 0x11};
  head = {&f7.link, &f7.link};
  console.Press(ScanCode::kF1);
  console.Press(ScanCode::kF7);
  EXPECT_OK(ReadPassword(&head));
  EXPECT_EQ(ending_key, (InputKey{ScanCode::kF7, 0}));
}

TEST_F(MessageDialogTest, TheLayoutMenuSwitchesAtOnceAndKeepsWhatWasTyped) {
  static std::vector<const Guid*> picked;
  const Guid english{}, german{};
  const KeyboardLayoutItem items[] = {{u"English", &english}, {u"German", &german}};
  const KeyboardLayoutItem* list[] = {&items[0], &items[1], nullptr};
  const KeyboardLayoutMenu menu{u"Layout", list, 1, [](const Guid* layout) EFIAPI {
                                  picked.push_back(layout);
                                  return Status::kSuccess;
                                }};
  const KeyboardLayoutMenuHolder holder{{&menu}};

  console.Type(u"a\t");
  console.Press(ScanCode::kUp);
  console.Type(u"\rb\r");
  EXPECT_OK(ReadPassword(nullptr, &holder));

  EXPECT_THAT(picked, ElementsAre(&english));
  EXPECT_EQ(typed, u"ab");
  EXPECT_LT(console.output.find(u"Layout: German"), console.output.find(u"Layout: English"));
}

TEST_F(MessageDialogTest, WithoutMemoryAnEntryWorksOrSaysSoAndLeavesNoSecret) {
  firmware.FailEachAllocation({
      .arrange = [&] { console.Type(u"qz\r"); },
      .act =
          [&] {
            const Status status = ReadPassword(nullptr, nullptr, 30);
            EXPECT_EQ(status, typed == u"qz" ? Status::kSuccess : Status::kOutOfResources);
          },
      .verify = [&] { EXPECT_FALSE(firmware.memory.HoldsOrHeld(Utf16(u"qz"))); },
  });
}

constexpr BltPixel kRed{0, 0, 0xFF};
constexpr BltPixel kGreen{0, 0xFF, 0};

// One pixel wide: red above green.
Blob TwoPixelBmp(uint16_t bits) {
  const Blob palette = bits == 8 ? Hex("00FF0000 0000FF00") : Blob();
  const BmpHeader header{.signature = 0x4D42,
                         .pixel_offset = static_cast<uint32_t>(54 + palette.size()),
                         .info_size = 40,
                         .width = 1,
                         .height = 2,
                         .bits_per_pixel = bits};
  return Join(
      {BlobOf(header), palette, Hex(bits == 8 ? "00000000 01000000" : "00FF0000 0000FF00")});
}

class ScreenTest : public MessageDialogTest {
 protected:
  ScreenTest() { screen.Install({{640, 480}}); }

  Status DrawWith(const Blob& bmp) {
    const DialogPictureRecord picture{0, PicturePlacement::kChallenge, bmp.data(), bmp.size()};
    return kMessageDialog.DrawBox(u"Title", &picture, kLines, nullptr);
  }
  size_t Find(BltPixel color) {
    return std::ranges::find(screen.pixels, color) - screen.pixels.begin();
  }

  Graphics screen;
};

TEST_F(ScreenTest, PicturesStandUprightAndOneThatIsCutShortIsLeftOut) {
  for (const uint16_t bits : {8, 24}) {
    Blob bmp = TwoPixelBmp(bits);
    ASSERT_OK(DrawWith(bmp));
    EXPECT_EQ(Find(kGreen), Find(kRed) + 640);

    const size_t written = screen.pixels_written;
    ASSERT_OK(DrawWith(bmp));
    EXPECT_EQ(screen.pixels_written, written);

    bmp.pop_back();
    ASSERT_OK(DrawWith(bmp));
    EXPECT_EQ(Find(kRed), screen.pixels.size());
  }
}

TEST_F(ScreenTest, ABoxPutsBackWhatItCovered) {
  std::ranges::fill(screen.pixels, kGreen);
  console.Press(kEnterKey);
  EXPECT_OK(Choose(0));
  EXPECT_GT(screen.pixels_written, 0);
  EXPECT_EQ(std::ranges::count(screen.pixels, kGreen), screen.pixels.size());
}

}  // namespace
}  // namespace qv::board
