#include "lib/ifr/config_string.h"

#include "qv/settings.h"
#include "tests/fake/test.h"

namespace qv::ifr {
namespace {

using fake::FailsWith;
using fake::Hex;
using fake::Holds;
using fake::IsBytes;
using fake::IsText;

using ConfigStringTest = fake::FirmwareTest;

TEST_F(ConfigStringTest, ConvertsHexDigits) {
  uint8_t bytes[2] = {};
  EXPECT_THAT(HexToBytes(u"0a1-77", bytes), Holds(2));
  EXPECT_THAT(HexToBytes(u"zz", bytes), Holds(0));
  EXPECT_THAT(HexToBytes(u"12345", bytes), FailsWith(Status::kBufferTooSmall));
  EXPECT_THAT(bytes, IsBytes("0A 10"));
  EXPECT_THAT(BytesToHex(Hex("0A F0")), Holds(IsText(u"0AF0")));
}

TEST_F(ConfigStringTest, ParsesOnlyAWholeHeader) {
  const std::u16string guid = u"GUID=ce9e3bfbba4a3349b49db4d67d892351";
  const Result<ConfigHdr> header = ParseConfigHdr(guid + u"&NAME=00510416&PATH=00");
  ASSERT_OK(header);
  EXPECT_EQ(header->vendor, kSettingsVariableGuid);
  EXPECT_THAT(header->name, IsText(u"Q\u0416"));

  for (const std::u16string& bad : {std::u16string(), guid, guid + u"&NAME=0051",
                                    guid + u"&NAME=051&PATH=00", guid + u"00&NAME=0051&PATH=00"}) {
    EXPECT_THAT(ParseConfigHdr(bad), FailsWith(Status::kInvalidParameter)) << fake::ToString(bad);
  }
}

TEST_F(ConfigStringTest, ElementsCarryValuesMostSignificantByteFirst) {
  EXPECT_THAT(BlockToElements(Hex("01 02 AB")),
              Holds(IsText(u"OFFSET=0000&WIDTH=0003&VALUE=ab0201")));

  fake::Blob block = Hex("EE EE EE EE EE");
  EXPECT_OK(ElementsToBlock(u"OFFSET=0003&WIDTH=2&VALUE=102&OFFSET=0&WIDTH=2&VALUE=7", block));
  EXPECT_EQ(ElementsToBlock(u"OFFSET=4&WIDTH=2&VALUE=0", block), Status::kBufferTooSmall);
  EXPECT_EQ(ElementsToBlock(u"OFFSET=ffffffffffffffff&WIDTH=2&VALUE=0", block),
            Status::kBufferTooSmall);
  EXPECT_EQ(ElementsToBlock(u"OFFSET=0&WIDTH=1", block), Status::kInvalidParameter);
  EXPECT_THAT(block, IsBytes("07 00 EE 02 01"));
}

}  // namespace
}  // namespace qv::ifr
