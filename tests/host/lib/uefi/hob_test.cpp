#include "lib/uefi/dxe/hob.h"

#include "tests/fake/test.h"

namespace qv {
namespace {

using namespace fake;
using HobTest = FirmwareTest;

constexpr Guid kWanted = "11111111-1111-1111-1111-111111111111"_guid;
constexpr Guid kOther = "22222222-2222-2222-2222-222222222222"_guid;

TEST_F(HobTest, FindsTheFirstPayloadOfAName) {
  firmware.tables.SetBootMode(BootMode::kRecovery);
  firmware.tables.AddHob(kOther, Blob(16, 1));
  firmware.tables.AddHob(kWanted, Blob(8, 2));
  firmware.tables.AddHob(kWanted, Blob(8, 3));
  EXPECT_THAT(FindGuidHob(kWanted), Holds(IsBytes("0202020202020202")));
  EXPECT_FALSE(FindGuidHob(Guid{}));
  EXPECT_EQ(GetBootMode(), BootMode::kRecovery);
}

TEST_F(HobTest, ABrokenOrMissingListHoldsNothing) {
  // A GUID block too short for its name, then a block of no length.
  Blob list = Hex("0400 0800 00000000  0400 0000 00000000");
  for (void* table : {static_cast<void*>(list.data()), static_cast<void*>(nullptr)}) {
    firmware.tables.Set(kHobListGuid, table);
    EXPECT_FALSE(FindGuidHob(Guid{}));
    EXPECT_FALSE(GetBootMode());
  }
}

}  // namespace
}  // namespace qv
