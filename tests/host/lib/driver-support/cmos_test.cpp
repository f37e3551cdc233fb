#include "lib/driver-support/cmos.h"

#include "lib/driver-support/rtc.h"
#include "tests/fake/test.h"

namespace qv {
namespace {

using testing::FieldsAre;

class CmosTest : public fake::FirmwareTest {
 protected:
  int WordAt(size_t index) const { return cmos[index] << 8 | cmos[index + 1]; }

  std::array<uint8_t, 256>& cmos = firmware.hardware.cmos;
};

TEST_F(CmosTest, OnlyItemsInTheChecksummedRangeRefreshTheChecksum) {
  const std::pair<uint8_t, int> kCases[] = {
      {0x0F, 0xFFFF}, {0x10, 0x4DB2}, {0x5D, 0x4DB2}, {0x6B, 0xFFFF}};
  for (const auto& [item, checksum] : kCases) {
    cmos.fill(0xFF);
    cmos[0x80 + item] = 0;
    CmosWriteItem(CmosItem{item}, 0xFF);
    EXPECT_EQ(cmos[0x80 + item], 0xFF);
    EXPECT_EQ(WordAt(0xDE), checksum) << int{item};
  }
}

TEST_F(CmosTest, TheStandardBankHasTwoChecksums) {
  CmosWrite(0x10, 0xF0);
  CmosWrite(0x2D, 0x20);
  CmosWrite(0x32, 0x20);
  CmosWrite(0x6D, 0x07);
  EXPECT_EQ(WordAt(0x2E), 0x0110);
  EXPECT_EQ(WordAt(0x6E), 0x0007);
}

TEST_F(CmosTest, TheFastPathBitLeavesItsNeighboursAlone) {
  cmos[0xEB] = 0xA4;
  EXPECT_FALSE(FastPathBitSet());
  SetFastPathBit(true);
  EXPECT_EQ(cmos[0xEB], 0xA5);
  EXPECT_TRUE(FastPathBitSet());
  SetFastPathBit(false);
  EXPECT_EQ(cmos[0xEB], 0xA4);
}

TEST_F(CmosTest, TheClockIsReadAfterARunningUpdate) {
  firmware.clock.Set(2031, 12, 28, 23, 45, 59);
  firmware.hardware.rtc_busy_reads = 50;
  EXPECT_THAT(ReadRtcTime(), FieldsAre(2031, 12, 28, 23, 45, 59));
}

TEST_F(CmosTest, ADeadClockDoesNotHangTheMachine) {
  firmware.hardware.rtc_busy_reads = SIZE_MAX;
  CmosRead(0);
}

}  // namespace
}  // namespace qv
