#include "lib/ifr/builder/form_set.h"
#include "tests/fake/test.h"

namespace qv::ifr {
namespace {

struct Record {
  Boolean locked;
  Boolean ports[2];
};
constexpr Variable<Record> kVariable{u"V", "11111111-1111-1111-1111-111111111111"_guid};

FormSet WithItems(const Items& items) { return {{}, {2, 3}, 0xC1, {{1, 4, items}}}; }

TEST(BuilderTest, BindsFieldsAndGivesTestedOnesAHiddenQuestion) {
  const Field ports(kVariable, &Record::ports);
  const Condition condition = IsOn(Field(kVariable, &Record::locked)) || IsOff(ports[1]);

  const ByteVector package = BuildFormPackage(
      WithItems({GreyIf(condition, {CheckBox(ports[1], {5, 6}).Default(true).Interactive(0x77)})}));

  EXPECT_THAT(package,
              fake::IsBytes("C0000002 0EA7 00000000000000000000000000000000 0200 0300 01"
                            "719903934585044BB45E32EB8326040E"
                            "5F15 35170B0FA0879341B266538C38AF48CE 03 C100"
                            "5F15 35170B0FA0879341B266538C38AF48CE 04 0000"
                            "5C06 0000 0000  5C06 0000 0100"
                            "2418 11111111111111111111111111111111 0100 0300 5600"
                            "0186 0100 0400"
                            "1982 1286 0040 0100  1206 7700 0000  1602 2902"
                            "068E 0500 0600 7700 0100 0200 14 01 2902 2902"
                            "0A82 4602 0791 0000 0000 0040 0100 0000 10 10 00FF01 2902 2902"
                            "2902 2902"));
}

TEST(BuilderTest, RefusesMistakes) {
  const Field ports(kVariable, &Record::ports);
  EXPECT_THROW(BuildFormPackage(WithItems({Action(1, 7), Action(2, 7)})), std::logic_error);
  EXPECT_THROW(BuildFormPackage(WithItems({Number(kVariable, 1, {0, 9})})), std::logic_error);
  EXPECT_THROW(CheckBox(ports, 1), std::logic_error);
  EXPECT_THROW(ports[2], std::logic_error);
}

}  // namespace
}  // namespace qv::ifr
