// How the stored orders and BootOrder follow the options, the user and the OS.
#include "tests/host/drivers/boot-order/fixture.h"

namespace qv::boot_order {
namespace {

class OrderTest : public SequaraTest {
 protected:
  void ListPlain(const Numbers& numbers) {
    for (const uint16_t number : numbers) ListBootOption(number, Plain(number));
  }
  void ExpectOrder(const Numbers& options, const Blob& enabled) {
    const BootOrderRecord record = UefiOrder();
    EXPECT_EQ(OptionsIn(record), options);
    EXPECT_EQ(EnabledIn(record), enabled);
    EXPECT_EQ(BlobOf(record.position), BlobOf(OrderOf(options).position));
    EXPECT_EQ(BootOrder(), options);
  }
};

TEST_F(OrderTest, TheUsersPositionsWinOverBootOrderAndKeepANetworkEntryFirst) {
  ListPlain({1, 2});
  ListBootOption(3, Network(3));
  SetUefiOrder(Edited({1, 2, 3}, {3, 1, 2}, {1, 0, 1}));
  Settle();
  ExpectOrder({3, 1, 2}, {1, 1, 0});
  EXPECT_TRUE(UefiOrder().user_ordered);
}

TEST_F(OrderTest, TheOssOrderIsFollowedExceptThatNetworkEntriesGoLast) {
  ListBootOption(4, Network(4));
  ListPlain({2});
  ListBootOption(3, Network(3));
  ListPlain({1});
  SetUefiOrder(Edited({1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 1, 0}));
  Boot();
  ExpectOrder({2, 1, 4, 3}, {1, 0, 0, 1});
  EXPECT_FALSE(UefiOrder().user_ordered);
}

TEST_F(OrderTest, NewOptionsJoinVanishedOnesLeaveAndARenumberedOneKeepsItsState) {
  SetBootOption(1, Plain(1));  // Unlisted, and now known as 7.
  SetBootOption(2, Plain(2));  // Unlisted; 8 has its path but passes other data.
  ListBootOption(7, Plain(1));
  ListBootOption(8, {u"Plain", Plain(2).path, {0xDA}});
  ListPlain({4});
  SetUefiOrder(Edited({1, 2, 3, 4}, {1, 2, 3, 4}, {0, 0, 1, 0}));
  Boot();
  ExpectOrder({7, 8, 4}, {0, 1, 0});
}

TEST_F(OrderTest, TwoOptionsForTheSameThingEachKeepAnEntry) {
  ListPlain({1});
  ListBootOption(2, {u"Another name", Plain(1).path});
  SetUefiOrder(Edited({1}, {1}, {0}));
  Settle();
  ExpectOrder({1, 2}, {0, 1});
}

TEST_F(OrderTest, OptionsThatAreInactiveOrFindNoRoomFollowTheStoredOnes) {
  Numbers stored;
  for (uint16_t number = 1; number <= 24; ++number) stored.push_back(number);
  ListBootOption(40, {.description = u"Off", .path = Plain(40).path, .attributes = 0});
  ListPlain(stored);
  ListPlain({25, 26});
  SetUefiOrder(OrderOf(stored));
  Settle();

  stored.push_back(25);
  EXPECT_EQ(OptionsIn(UefiOrder()), stored);
  stored.insert(stored.end(), {40, 26});
  EXPECT_EQ(BootOrder(), stored);
}

TEST_F(OrderTest, ABrokenRecordIsRebuiltAndKeepsOnlyItsSwitch) {
  BootOrderRecord too_many = OrderOf({2, 1});
  too_many.count = 26;
  too_many.user_ordered = true;
  ListPlain({1, 2});
  for (const BootOrderRecord& broken :
       {too_many, Edited({2, 1}, {0, 1}, {0, 0}), Edited({2, 1}, {1, 3}, {0, 0}),
        Edited({2, 1}, {2, 2}, {0, 0})}) {
    SetUefiOrder(broken);
    Boot();
    EXPECT_EQ(BlobOf(UefiOrder()), BlobOf(OrderOf({1, 2})));
  }

  for (const bool list_enabled : {true, false}) {
    BootOrderRecord too_long = Edited({2, 1}, {1, 2}, {0, 0});
    too_long.list_enabled = list_enabled;
    firmware.variables.SetData(kUefiBootOrderVariable, Join({BlobOf(too_long), {0}}));
    Boot();
    ExpectOrder({1, 2}, {1, 1});
    EXPECT_EQ(bool{UefiOrder().list_enabled}, list_enabled);
  }
}

TEST_F(OrderTest, TheLegacyOrderComesSecondAndDoesNotFollowBootOrder) {
  SettleTwoDisksOfBothKinds();

  SetBootOrder({3, 2, 1, 0});
  Boot();
  EXPECT_THAT(OptionsIn(LegacyOrder()), ElementsAre(2, 3));
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 2, 3));

  firmware.variables.Set(kLegacyBootOrderVariable, Edited({2, 3}, {2, 1}, {1, 1}));
  Boot();
  EXPECT_THAT(BootOrder(), ElementsAre(1, 0, 3, 2));
}

TEST_F(OrderTest, OnlyTheFirstEntryOfARepeatedNumberStays) {
  for (const uint8_t number : {1, 2, 3}) ListBootOption(number, Plain(number));
  SetUefiOrder(Edited({1, 2, 1, 1, 3}, {1, 2, 3, 4, 5}, {0, 1, 1, 1, 1}));
  Settle();
  EXPECT_THAT(OptionsIn(UefiOrder()), ElementsAre(1, 2, 3));
  EXPECT_THAT(EnabledIn(UefiOrder()), ElementsAre(0, 1, 1));
}

}  // namespace
}  // namespace qv::boot_order
