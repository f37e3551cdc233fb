// The dump, the apply and the password change.
#include "tests/host/drivers/config-tool/quillgate_test.h"

namespace qv::config_tool {
namespace {

using fake::IsText;
using testing::ElementsAre;
using testing::IsEmpty;
using Change = FakeDatabase::Change;

const std::u16string kDump =
    kMark +
    u"Tag\r\n\ta, b\r\nNumber\r\n\t42\r\nChoice\r\n\tOff\r\n\t*On\r\nList\r\n\tDisk\r\n\tNet\r\n";

TEST_F(QuillgateTest, DumpsByTypeAndLeavesOutPasswordsAndWhatCannotBeRead) {
  database.settings.push_back({SettingType::kString, u"Broken", u"x", Status::kDeviceError});
  database.settings.push_back({SettingType::kInteger, u"Too long", std::u16string(5120, u'1')});
  database.settings.push_back({SettingType::kOrderedList, u"Gaps", u" a ,,\tb,"});
  database.settings.push_back({SettingType::kOrderedList, u"Empty", u""});
  header.text_size = 0x1000;
  Send();
  EXPECT_THAT(Answer(), IsText(kDump + u"Gaps\r\n\ta \r\n\t\r\n\tb\r\n\t\r\nEmpty\r\n\t\r\n"));
  EXPECT_EQ(database.times_prepared, 6);
}

TEST_F(QuillgateTest, ADumpThatDoesNotFitEndsBeforeAPartAndTellsTheSizeItNeeds) {
  const size_t before_options = kDump.find(u"\tOff");
  const std::pair<size_t, size_t> room_and_stored[] = {
      {0, 0}, {2, 1}, {before_options + 10, before_options}, {kDump.size(), kDump.size()}};
  for (const auto& [room, stored] : room_and_stored) {
    const std::u16string untouched(kDump.size() + 1, u'#');
    Put(header.text_address, untouched);
    header.text_size = 2 * room + 1;
    Send();
    EXPECT_EQ(AnswerSize(), 2 * kDump.size());
    EXPECT_THAT(TextAt(header.text_address, 2 * untouched.size()),
                IsText(kDump.substr(0, stored) + untouched.substr(stored)));
  }
}

TEST_F(QuillgateTest, ValuesFollowTheRuleOfTheirType) {
  const std::u16string longest(255, u'x');
  const std::nullopt_t refused = std::nullopt;
  const struct {
    std::u16string name;
    std::u16string lines;
    std::optional<std::u16string> value;
  } cases[] = {
      {u"Tag", u" \tone two \t\n\t\n three", u"one twothree"},
      {u"Tag", u"\t \n", u""},
      {u"Tag", u"", refused},
      {u"Tag", u"\n\tafter an empty line", refused},
      {u"Tag", u"\t\t" + longest + u"\n", longest},
      {u"Tag", u"\t" + longest + u"x\n", refused},
      {u"Tag", u"\t" + longest + u" \n", refused},
      {u"Tag", u"\tx\r\n", refused},
      {u"Tag", u"\tx\ty\n", refused},
      {u"Tag", u"\tx" + kNul + u"\n", refused},
      {u"Number", u"\t\n\t0000000042 \n\t\n", u"0000000042"},
      {u"Number", u"\t00000000042\n", refused},
      {u"Number", u"\t-1\n", refused},
      {u"Number", u"\t4 2\n", refused},
      {u"Number", u"\t4\n\t2\n", refused},
      {u"Number", u"\t\n", refused},
      {u"Choice", u"\tOff\n\t*On\n\tOther\n", u"On"},
      {u"Choice", u"\t* On\n", u" On"},
      {u"Choice", u"\t*Off\n\t*On\n", refused},
      {u"Choice", u"\tOn\n", refused},
      {u"Choice", u"\t*On\n\tO\x01\n", refused},
      {u"List", u"\t\n\tNet\n\t\n Disk", u"Net,Disk"},
      {u"List", u"\tNet\n\t*Disk\n", refused},
      {u"List", u"", refused},
  };
  for (const auto& [name, lines, value] : cases) {
    SCOPED_TRACE(fake::ToString(name + u"\n" + lines));
    database.changes.clear();
    const std::u16string result = Apply(name + u"\n" + lines);
    if (value) {
      EXPECT_THAT(result, IsText(kSuccessLine));
      EXPECT_THAT(database.changes, ElementsAre(Change{name + kNul, *value + kNul, u""}));
    } else {
      EXPECT_THAT(result, IsText(kErrorHeading + u"\t" + name + u"(Invalid Parameter)\n"));
      EXPECT_THAT(database.changes, IsEmpty());
    }
  }
}

TEST_F(QuillgateTest, ListsEachErrorAndAppliesTheRestWithThePassword) {
  const std::pair<Status, std::u16string> reasons[] = {
      {Status::kUnsupported, u"(Unsupported)"},
      {Status::kNotReady, u"(Dependency Failed)"},
      {Status::kAccessDenied, u"(Access Denied)"},
      {Status::kSecurityViolation, u"(Security Violation)"},
      {Status::kBufferTooSmall, u"(Unknown Error)"}};
  std::u16string text = u"\tstray\n\n" + kMark + u"Tag \n\tx\nSetup Password\n\tsneaked in\n";
  std::u16string errors = u"\tTag (Not Found)\n\tSetup Password(Not Found)\n";
  for (const auto& [status, reason] : reasons) {
    database.settings.push_back({SettingType::kString, reason, u"", status});
    text += reason + u"\n\tx\n";
    errors += u"\t" + reason + reason + u"\n";
  }
  SetCurrentPassword(u"secret");

  EXPECT_THAT(Apply(text + u"Number\n\t7"), IsText(kErrorHeading + errors));
  EXPECT_EQ(database.changes.size(), 7);
  EXPECT_EQ(database.changes.back(), (Change{u"Number" + kNul, u"7" + kNul, u"secret"}));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(fake::Utf16(u"secret")));
}

TEST_F(QuillgateTest, AnApplyThatDoesNothingSaysWhy) {
  EXPECT_THAT(Apply(u""), IsText(kSuccessLine));
  for (const Text text : {u"Tag\n\tx\n", u""}) {
    SetApplyText(text);
    Send();
    EXPECT_THAT(ResultText(), IsText(kErrorHeading + u"(Invalid Parameter)\n"));
  }
  firmware.memory.FailAllocationsFrom(1);
  EXPECT_THAT(Apply(u"Tag\n\tx\n"), IsText(kErrorHeading + u"(Unknown Error)\n"));
  firmware.memory.FailAllocation(0);

  firmware.smm.Remove<SmmSettingsDatabaseProtocol>();
  EXPECT_THAT(Apply(u"Tag\n\tx\n"), IsText(kErrorHeading + u"\tTag(Not Found)\n"));
  header.current_password_encoded = true;
  EXPECT_THAT(Apply(u"Tag\n\tx\n"), IsText(kErrorHeading + u"(Access Denied)\n"));
  EXPECT_THAT(database.changes, IsEmpty());
}

TEST_F(QuillgateTest, LackOfMemoryIsNeverReportedAsSuccess) {
  const auto arrange = [&] { Boot(); };
  std::u16string result;
  firmware.FailEachAllocation(
      {arrange, [&] { result = Apply(u"Number\n\t7\nTag\n\ta value that needs more room\n"); },
       [&] {
         const bool failed = firmware.memory.allocation_failed();
         EXPECT_EQ(result.find(u"(Unknown Error)") != Text::npos, failed);
         EXPECT_EQ(database.changes.size() < 2, failed);
       }});
  firmware.FailEachAllocation({arrange, [&] {
                                 header.text_size = 0x1000;
                                 if (!IsIgnored()) EXPECT_THAT(Answer(), IsText(kDump));
                               }});
}

TEST_F(QuillgateTest, ANewPasswordWinsOverTheCommandAndLeavesNoTrace) {
  const std::u16string longest(48, u'n');
  SetApplyText(kMark + u"Tag\n\tx\n");
  SetCurrentPassword(u"old secret");
  SetNewPassword(longest);
  Send();
  EXPECT_THAT(ResultText(), IsText(u"Admin password updated successfully.\n"));
  EXPECT_THAT(database.changes,
              ElementsAre(Change{u"Setup Password" + kNul, u"<utf-16/>" + longest, u"old secret"}));
  EXPECT_TRUE(IsFilledWith(buffer.first(kTextOffset).subspan(kCurrentOffset), 0));
  EXPECT_FALSE(firmware.memory.HoldsOrHeld(fake::Utf16(u"secret")));
}

TEST_F(QuillgateTest, ARefusedPasswordIsAnsweredEvenOverItsOwnField) {
  database.settings = {
      {SettingType::kPassword, u"Setup Password", u"", Status::kSecurityViolation}};
  SetNewPassword(u"abc");
  header.new_password_size = 5;  // Half a character does not count.
  header.text_address = header.new_password_address - 4;
  Send();
  EXPECT_THAT(ResultText(), IsText(u"Admin password was not updated: (Security Violation)\n"));
  EXPECT_THAT(database.changes, ElementsAre(Change{u"Setup Password" + kNul, u"<utf-16/>ab", u""}));
}

TEST_F(QuillgateTest, EncodedPasswordsAreLeftAlone) {
  SetCurrentPassword(u"old");
  SetNewPassword(u"new");
  header.new_password_encoded = true;
  EXPECT_TRUE(IsIgnored());
  header.new_password_encoded = false;
  header.current_password_encoded = true;
  EXPECT_TRUE(IsIgnored());
  header.current_password_size = 0;
  EXPECT_FALSE(IsIgnored());
}

}  // namespace
}  // namespace qv::config_tool
