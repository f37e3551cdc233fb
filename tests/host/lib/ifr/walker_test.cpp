#include "lib/ifr/form_sets.h"
#include "lib/ifr/form_update.h"
#include "tests/fake/test.h"

namespace qv::ifr {
namespace {

using fake::FailsWith;
using fake::Hex;
using fake::IsBytes;
using fake::IsText;

const std::string kVendor = "11111111111111111111111111111111";
const std::string kFormSet = "0E97 22222222222222222222222222222222 0000 0000 00";
const std::string kLabel = "5F15 35170B0FA0879341B266538C38AF48CE 00";

// Varstore 1, with a name of one letter.
std::string Store(const std::string& size, const std::string& letter = "41") {
  return "2418" + kVendor + "0100" + size + letter + "00";
}
// A question's header: at a one-byte offset of varstore 1.
std::string At(const std::string& offset) { return "0000 0000 0100 0100" + offset + "00 00"; }

class WalkerTest : public fake::FirmwareTest {
 protected:
  HiiHandle Add(const std::string& opcodes) {
    Guid guid{};
    guid.bytes[0] = ++lists_;
    return firmware.hii.Add(
        {.guid = guid, .packages = {fake::Package(HiiPackageType::kForms, Hex(opcodes))}});
  }

 private:
  uint8_t lists_ = 0;
};

TEST_F(WalkerTest, ReadsDefaults) {
  const std::string later_box = "060E" + At("03") + "01";
  // A number, a question whose value the walker does not read, and a default in the latter's scope.
  const auto before_valueless = [&](const std::string& question) {
    return "070E" + At("00") + "00" + question + "5B07 0000 07 0500" + later_box;
  };
  const struct {
    const char* what;
    std::string opcodes;
    const char* defaults;
    Status status = Status::kSuccess;
  } cases[] = {
      {"only flags of exactly 1 tick a box", "060E" + At("00") + "03 060E" + At("01") + "01",
       "00 01 00 00"},
      {"the default option, in the question's width, without its padding",
       "050E" + At("01") + "01 0908 0000 10 00 07FF  0907 0000 20 00 09", "00 07 00 00"},
      {"the last default of any store",
       "070E" + At("00") + "01 5B07 0000 01 3412  5B07 0100 01 7856", "78 56 00 00"},
      {"an ordered list's options in their order and width",
       "230F" + At("00") + "0200 0908 0000 00 01 0200  0908 0000 00 01 0100  0908 0000 00 01 0300",
       "02 00 01 00"},
      {"nothing that reaches past the varstore", "070E" + At("03") + "01 5B07 0000 01 3412",
       "00 00 00 00"},
      {"a default without a varstore is ignored",
       "070E 0000 0000 0100 0700 0000 00 00 5B06 0000 00 05" + later_box, "00 00 00 01"},
      {"an option without a varstore is a fault",
       "050E 0000 0000 0100 0000 0000 00 00 0907 0000 10 00 05" + later_box, "00 00 00 00",
       Status::kInvalidParameter},
      {"a date ends the question before it",
       "060E" + At("00") + "01 1A0E" + At("00") + "00 5B06 0000 00 05" + later_box, "01 00 00 00",
       Status::kInvalidParameter},
      {"a string ends the question before it", before_valueless("1C10" + At("01") + "00 10 00"),
       "00 00 00 01"},
      {"so does a password", before_valueless("0811" + At("01") + "0000 1000"), "00 00 00 01"},
      {"an action", before_valueless("0C0F" + At("01") + "0000"), "00 00 00 01"},
      {"and a link", before_valueless("0F0F" + At("01") + "0100"), "00 00 00 01"},
      {"an opcode too short for its operands", "0603 00" + later_box, "00 00 00 00",
       Status::kInvalidParameter},
      {"an opcode of length zero ends the walk", "0200" + later_box, "00 00 00 00"},
      {"so does one that is cut off", later_box + "0610" + At("00") + "01", "00 00 00 01"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.what);
    VarstoreList list;
    EXPECT_EQ(MergeVarstores(Hex(Store("0400") + test.opcodes), list), test.status);
    ASSERT_EQ(list.size(), 1);
    EXPECT_THAT(list[0].defaults, IsBytes(test.defaults));
  }
}

TEST_F(WalkerTest, CollectsEachVarstoreOnceOverTheSmallerSize) {
  Add(kFormSet + Store("0300") + "070E" + At("00") + "01 5B07 0000 01 0102");
  Add(Store("0100", "58"));                                    // No form set.
  Add(kFormSet + Store("0200", "42") + "0907 0000 00 00 00");  // Ends in a fault.
  Add(kFormSet + Store("0400") + "070E" + At("00") + "02 5B09 0000 02 00070809");
  Add(kFormSet + Store("0100"));

  const Result<VarstoreList> list = CollectFormSets();

  ASSERT_OK(list);
  ASSERT_EQ(list->size(), 2);
  EXPECT_THAT((*list)[0].name, IsText(u"A"));
  EXPECT_THAT((*list)[0].vendor.bytes, IsBytes(kVendor));
  EXPECT_THAT((*list)[0].defaults, IsBytes("01 07 08"));
  EXPECT_THAT((*list)[1].name, IsText(u"B"));
}

TEST_F(WalkerTest, UpdatesOnlyThePlaceInTheNamedForm) {
  const std::string old_line = "0207 0900 0000 00";
  const std::string place = kLabel + "0400" + old_line + kLabel + "FFFF";
  const std::string before = kFormSet + "0186 0100 0000" + place + "2902 0186 0200 0000" + kLabel +
                             "0300" + kLabel + "FFFF" + kLabel + "0400";
  const std::string after = kLabel + "FFFF 2902 2902";
  const HiiHandle handle = Add(before + old_line + after);
  FormLines lines;
  ASSERT_OK(lines.BeginOrderedList({5, 6, 0x3107, 9, 2}, 25));
  ASSERT_OK(lines.AddOption(7, 0x04, 1));
  ASSERT_OK(lines.EndScope());

  EXPECT_THAT(UpdateForm(handle, {1, 3, 0xFFFF}, lines), FailsWith(Status::kNotFound));
  ASSERT_OK(UpdateForm(handle, {2, 4, 0xFFFF}, lines));

  EXPECT_THAT(
      firmware.hii.Forms(handle),
      IsBytes(before + "238F 0500 0600 0731 0900 0200 00 19 00  0907 0700 04 00 01  2902" + after));
}

}  // namespace
}  // namespace qv::ifr
