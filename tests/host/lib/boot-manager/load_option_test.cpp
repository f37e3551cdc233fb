#include "lib/boot-manager/option_variables.h"
#include "lib/boot-manager/stored_order.h"
#include "tests/fake/boot_variables.h"
#include "tests/fake/device_paths.h"
#include "tests/fake/test.h"

namespace qv::fake {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

const Blob kDiskPath = Path(PciNode{.function = 2, .device = 0x1F});
const Blob kLegacyPath = Path(PathWithTail(BbsNode{}, {0}), kDiskPath);

class LoadOptionTest : public FirmwareTest {
 protected:
  static LoadOptionRecord NewOption(Text description = u"A", Bytes data = {}) {
    return *InitLoadOption(kLoadOptionActive, description, View(kDiskPath), data);
  }

  Blob Global(std::u16string_view name) {
    return firmware.variables.Data(name, kGlobalVariableGuid);
  }
};

TEST_F(LoadOptionTest, IsWrittenWithItsTrailerAndReadBack) {
  LoadOptionRecord option = NewOption(u"Hi", Hex("AA BB CC"));
  option.flags = {.platform_option = 1,
                  .device_taken_over = 1,
                  .category = 2,
                  .platform_key = 0x8001,
                  .disabled_by_user = 1};
  EXPECT_EQ(WriteLoadOption(option), Status::kInvalidParameter);
  option.number = 0xAB;
  ASSERT_OK(WriteLoadOption(option));

  const Blob body =
      Hex("01000000 0A00 480069000000 01010600021F 7FFF0400 AABBCC 1508000C 49535651");
  EXPECT_THAT(firmware.variables.writes,
              ElementsAre(StoredVariable{u"Boot00AB", kGlobalVariableGuid, 7, body}));
  const auto read = ReadBootOptionByNumber(0xAB);
  ASSERT_OK(read);
  EXPECT_EQ(read->number, 0xAB);
  EXPECT_THAT(read->optional_data, IsBytes("AABBCC"));
  EXPECT_TRUE(std::ranges::equal(*SerializeLoadOption(*read), body));
}

TEST_F(LoadOptionTest, WithoutATrailerAllThatFollowsThePathIsOptionalData) {
  for (const char* data : {"", "49535651", "010203 49535651", "FFFFFFFF 51565349"}) {
    SetBootOption(1, {u"OS", kDiskPath, Hex(data)});
    const auto option = ReadBootOptionByNumber(1);
    ASSERT_OK(option);
    EXPECT_THAT(option->optional_data, IsBytes(data));
    EXPECT_THAT(BytesOf(option->flags), IsBytes("00000000"));
  }
}

TEST_F(LoadOptionTest, MalformedBodiesAreRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"cut header", "01000000 04"},
      {"unterminated description", "01000000 0400 4100 4200 00"},
      {"no path", "01000000 0000 0000 7FFF0400"},
      {"path past the body", "01000000 0500 0000 7FFF0400"},
      {"node of length 0", "01000000 0800 0000 01010000 7FFF0400"},
      {"node shorter than its header", "01000000 0600 0000 0101 0200 7FFF0400"},
      {"end node past the path", "01000000 0800 0000 01010600021F 7FFF0400"},
  };
  for (const auto& [what, body] : cases) {
    EXPECT_THAT(ParseLoadOption(Hex(body)), FailsWith(Status::kInvalidParameter)) << what;
  }
  EXPECT_THAT(ReadBootOptionByNumber(1), FailsWith(Status::kNotFound));
}

TEST_F(LoadOptionTest, AddingTakesTheLowestNumberThatNoOrderHolds) {
  SetBootOrder({0, 1, 3});
  firmware.variables.Set(kBootNextVariable, 2);
  SetBootOption(4, {u"left behind", kDiskPath});

  LoadOptionRecord option = NewOption();
  ASSERT_OK(AddLoadOption(option, 1));
  EXPECT_THAT(BootOrder(), ElementsAre(0, 4, 1, 3));
  EXPECT_EQ(BootOption(4)->description, u"A");
  EXPECT_EQ(AddLoadOption(option), Status::kAlreadyStarted);

  option.number = 9;
  ASSERT_OK(AddLoadOption(option, 7));
  EXPECT_THAT(BootOrder(), ElementsAre(0, 4, 1, 3, 9));
}

// BootNext that cannot be read may name an option that no order lists, such as an OS's for one
// boot.
TEST_F(LoadOptionTest, AddingWithoutBootNextTakesNoNumberThatExists) {
  SetBootOrder({1});
  SetBootOption(0, {u"once", kDiskPath});
  firmware.variables.Set(kBootNextVariable, 0);
  firmware.variables.FailReadsOf(kBootNextVariable.name);
  LoadOptionRecord option = NewOption();
  ASSERT_OK(AddLoadOption(option));
  EXPECT_THAT(BootOrder(), ElementsAre(1, 2));
  EXPECT_EQ(BootOption(0)->description, u"once");
}

TEST_F(LoadOptionTest, AnOptionThatCannotBeWrittenLeavesTheOrderAgain) {
  SetBootOrder({0});
  firmware.variables.FailWritesOf(u"Boot0001");
  LoadOptionRecord option = NewOption();
  EXPECT_EQ(AddLoadOption(option), Status::kWriteProtected);
  EXPECT_THAT(BootOrder(), ElementsAre(0));
}

TEST_F(LoadOptionTest, DriverOptionsHaveVariablesOfTheirOwn) {
  SetBootOrder({0});
  firmware.variables.Set(kBootNextVariable, 0);
  firmware.variables.Set(kUefiBootOrderVariable, OrderOf({0}));
  LoadOptionRecord option = NewOption();
  option.type = OptionType::kDriver;

  ASSERT_OK(AddLoadOption(option));
  EXPECT_THAT(Global(u"DriverOrder"), IsBytes("0000"));
  EXPECT_TRUE(IsSameOption(*ReadLoadOption(OptionType::kDriver, 0), option));
  ASSERT_OK(DeleteFromOrderVariable(OptionType::kDriver, 0));
  EXPECT_THAT(firmware.variables.WrittenNames(),
              ElementsAre(u"DriverOrder", u"Driver0000", u"DriverOrder"));
}

TEST_F(LoadOptionTest, AnOptionIsFoundUnderItsOwnNumberOrInBootOrder) {
  const StoredOption same{u"A", kDiskPath, {}, {}, /*attributes=*/0};
  ListBootOption(1, {u"A", kDiskPath, {1}});
  ListBootOption(2, same);
  SetBootOption(7, same);

  LoadOptionRecord option = NewOption();
  EXPECT_THAT(FindOptionNumber(option), Holds(2));
  option.number = 7;
  EXPECT_THAT(FindOptionNumber(option), Holds(7));
  option.number = 1;
  EXPECT_THAT(FindOptionNumber(option), Holds(2));
  EXPECT_THAT(FindOptionNumber(NewOption(u"B")), Holds(std::nullopt));

  // What cannot be read just now is passed over, and stays.
  firmware.variables.FailReadsOf(BootName(1));
  EXPECT_THAT(FindOptionNumber(option), Holds(2));
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

TEST_F(LoadOptionTest, UnreadableOptionsLeaveBothOrdersAndKeepTheirVariable) {
  ListBootOption(4, {u"A", kDiskPath});
  ListBootOption(5, {u"malformed", Hex("01010000")});
  ListBootOption(6, {u"B", kDiskPath});
  SetBootOrder({4, 5, 0x77, 6});
  BootOrderRecord stored = OrderOf({4, 5, 6});
  std::ranges::copy(Hex("02 03 01"), stored.position);
  stored.enabled[2] = false;
  firmware.variables.Set(kUefiBootOrderVariable, stored);

  EXPECT_EQ(ReadAllLoadOptions()->size(), 2);

  EXPECT_THAT(BootOrder(), ElementsAre(4, 6));
  EXPECT_TRUE(BootOption(5));
  stored = *firmware.variables.Value(kUefiBootOrderVariable);
  EXPECT_THAT(OptionsIn(stored), ElementsAre(4, 6));
  EXPECT_THAT(Bytes(stored.position, 3), IsBytes("02 01 00"));
  EXPECT_TRUE(stored.enabled[0] && !stored.enabled[1]);
}

// The option stays while BootNext, which may name it, cannot follow.
TEST_F(LoadOptionTest, AnOptionIsRetiredOnlyOnceBootNextHasFollowed) {
  for (const bool readable : {true, false}) {
    ListBootOption(5, {u"A", kDiskPath});
    firmware.variables.Set(kBootNextVariable, 5);
    if (!readable) firmware.variables.FailReadsOf(kBootNextVariable.name);
    EXPECT_EQ(RetireBootOption(5, 6).IsError(), !readable);
    EXPECT_EQ(BootOption(5).has_value(), !readable);
    EXPECT_EQ(firmware.variables.Value(kBootNextVariable), readable ? 6 : 5);
    firmware.variables.FailReadsOf(kBootNextVariable.name, Status::kSuccess);
  }
}

TEST_F(LoadOptionTest, AStoredOrderThatBreaksItsInvariantsIsNotEdited) {
  const std::pair<uint16_t, const char*> cases[] = {
      {26, "01 02"}, {0xFFFF, "01 02"}, {2, "00 01"}, {2, "01 03"}, {2, "02 02"}};
  for (const auto& [count, positions] : cases) {
    BootOrderRecord record = OrderOf({1, 2});
    record.count = count;
    std::ranges::copy(Hex(positions), record.position);
    EXPECT_FALSE(IsValidOrder(record)) << count << ": " << positions;
    firmware.variables.Set(kUefiBootOrderVariable, record);
    RemoveFromStoredOrder(OptionKind::kUefi, 1);
    EXPECT_EQ(FindSlot(record, 9), std::nullopt);
  }
  EXPECT_THAT(firmware.variables.writes, IsEmpty());
}

class BootOrderRewriteTest : public FirmwareTest {
 protected:
  void Arrange() {
    for (const uint16_t number : {9, 3, 1, 2}) SetBootOption(number, {u"UEFI", kDiskPath});
    for (const uint16_t number : {7, 6, 5}) SetBootOption(number, {u"Legacy", kLegacyPath, {1, 0}});
    SetBootOption(8, {u"Legacy without an index", kLegacyPath});
    SetBootOrder(before);
    // What the rewrite is given stands in for this.
    firmware.variables.Set(kUefiBootOrderVariable, OrderOf({3}));
    // Too long, so that reading it takes memory.
    firmware.variables.SetData(kLegacyBootOrderVariable, Join({BlobOf(OrderOf({7, 8, 6})), {0}}));
  }

  const Numbers before = {9, 8, 6, 3, 1, 5, 2, 7};
  const Numbers after = {2, 3, 7, 6, 8, 5, 9, 1};
};

TEST_F(BootOrderRewriteTest, FollowsTheStoredOrdersAndKeepsTheRestInPlace) {
  EXPECT_THAT(SortBootOrderByRecords(OptionKind::kUefi, {}), Holds(true));
  Arrange();
  EXPECT_THAT(SortBootOrderByRecords(OptionKind::kUefi, OrderOf({2, 3})), Holds(true));
  EXPECT_EQ(BootOrder(), after);

  firmware.variables.Erase(kUefiBootOrderVariable);
  EXPECT_THAT(SortBootOrderByRecords(OptionKind::kLegacy, OrderOf({7, 8, 6})), Holds(true));
  EXPECT_THAT(BootOrder(), ElementsAre(7, 6, 8, 5, 2, 3, 9, 1));

  // A full store is no lack of memory on the rewrite's part.
  for (const Status refusal : {Status::kWriteProtected, Status::kOutOfResources}) {
    firmware.variables.FailWritesOf(u"BootOrder", refusal);
    EXPECT_THAT(SortBootOrderByRecords(OptionKind::kUefi, {}), Holds(false));
  }
}

// What cannot be read keeps its place: an option that a stored order holds, its slot, and any
// other, its index. The entries of a stored order that cannot be read keep their order.
TEST_F(BootOrderRewriteTest, KeepsThePlaceOfWhatCannotBeRead) {
  const std::pair<const char16_t*, Numbers> cases[] = {
      {u"Boot0003", after},
      {u"Boot0009", {9, 2, 3, 7, 6, 8, 5, 1}},
      {u"QV_LegacyBootOrder", {2, 3, 8, 6, 5, 7, 9, 1}},
  };
  for (const auto& [unreadable, order] : cases) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(unreadable)));
    Arrange();
    firmware.variables.FailReadsOf(unreadable);
    EXPECT_THAT(SortBootOrderByRecords(OptionKind::kUefi, OrderOf({2, 3})), Holds(true));
    EXPECT_EQ(BootOrder(), order);
    firmware.variables.FailReadsOf(unreadable, Status::kSuccess);
  }
}

TEST_F(BootOrderRewriteTest, IsSkippedForLackOfMemory) {
  firmware.FailEachAllocation({
      .arrange = [&] { Arrange(); },
      .act =
          [] {
            Ignore(SortBootOrderByRecords(OptionKind::kUefi, OrderOf({2, 3})));
          },
      .verify =
          [&] { EXPECT_EQ(BootOrder(), firmware.memory.allocation_failed() ? before : after); },
  });
}

}  // namespace
}  // namespace qv::fake
