// The challenge as a picture. That a scanner can read it is shown on the emulated machine.
#include "tests/host/drivers/authentication/fixture.h"

namespace qv::authentication {
namespace {

using Size = std::pair<uint32_t, uint32_t>;

class ChallengeTest : public KeyholdTest {
 protected:
  Blob PictureOf(const std::string& challenge) {
    store.users = {kKey};
    store.challenges = {challenge};
    dialogs.script = {kEscaped};
    EXPECT_EQ(auth().AuthPromptCancelable(), Status::kAborted);
    return dialogs.boxes.back().picture;
  }

  // Zero by zero without a picture.
  Size SizeOf(const std::string& challenge) {
    const Blob bmp = PictureOf(challenge);
    return {RecordIn<uint32_t>(bmp, 18), RecordIn<uint32_t>(bmp, 22)};
  }
};

TEST_F(ChallengeTest, TheFileIsAnUprightSymbolInsideItsQuietZone) {
  const Blob bmp = PictureOf("HELLO");
  ASSERT_EQ(bmp.size(), 380 * 377 + 1078);
  EXPECT_THAT(BlobView(bmp).first(66),
              IsBytes("424D D2330200 00000000 36040000 28000000 79010000 79010000 0100 0800"
                      "00000000 00000000 00000000 00000000 00000000 00000000"
                      "FFFFFF00 00000000 00FF0000"));

  const auto modules_in_row = [&](size_t from_top) {
    std::string row;
    for (size_t x = 0; x < 377; x += 13) row += ".#"[bmp[1078 + (376 - from_top * 13) * 380 + x]];
    return row;
  };
  EXPECT_EQ(modules_in_row(3), std::string(29, '.'));
  // Finder patterns in three corners, and the timing pattern between the upper two.
  EXPECT_EQ(modules_in_row(10), "....#######.#.#.#.#######....");
  EXPECT_THAT(modules_in_row(24), AllOf(StartsWith("....#######."), Not(EndsWith("#######...."))));
  // The format information starts with the level LOW, though there is room for more.
  EXPECT_THAT(modules_in_row(12), StartsWith("....##"));
  EXPECT_EQ(modules_in_row(25), std::string(29, '.'));
}

TEST_F(ChallengeTest, TheTextDecidesTheModeAndSoTheSize) {
  const Size version_1{377, 377};
  const Size version_2{396, 396};
  EXPECT_EQ(SizeOf(std::string(41, '7')), version_1);
  EXPECT_EQ(SizeOf(std::string(25, 'A')), version_1);
  EXPECT_EQ(SizeOf(std::string(26, 'A')), version_2);
  EXPECT_EQ(SizeOf(std::string(17, 'a')), version_1);
  EXPECT_EQ(SizeOf(std::string(18, 'a')), version_2);
  EXPECT_NE(SizeOf(std::string(3917, 'A')), Size());
  EXPECT_EQ(SizeOf(std::string(3917, 'a')), Size());
  EXPECT_EQ(SizeOf(std::string(3918, '7')), Size());
}

TEST_F(ChallengeTest, ModulesMakeUpForAStretchedPanel) {
  graphics.Install({{1024, 768}});
  EdidHeader panel{.width_in_cm = 32, .height_in_cm = 20};
  EdidActiveProtocol edid{sizeof panel, BytesOf(panel).data()};
  firmware.protocols.Install(&edid, firmware.system.console_out_handle);
  EXPECT_EQ(SizeOf("HELLO"), Size(261, 348));
  EXPECT_EQ(SizeOf(std::string(1200, 'A')), Size(3 * 105, 4 * 105));  // Too large to be scaled.

  panel.height_in_cm = 24;
  EXPECT_EQ(SizeOf("HELLO"), Size(377, 377));
  panel.height_in_cm = 20;
  edid.size = 21;
  EXPECT_EQ(SizeOf("HELLO"), Size(377, 377));
}

}  // namespace
}  // namespace qv::authentication
