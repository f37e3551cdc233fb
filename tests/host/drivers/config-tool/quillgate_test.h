// Plays the configuration tool against a loaded Quillgate, on a locked machine.
#pragma once

#include "drivers/config-tool/quillgate.h"
#include "qv/config_channel.h"
#include "tests/fake/test.h"
#include "tests/host/drivers/config-tool/fake_database.h"

namespace qv::config_tool {

using namespace std::string_literals;

inline const std::u16string kMark = u"\uFEFF";
inline const std::u16string kNul = u"\0"s;
inline const std::u16string kSuccessLine = u"All BIOS options programmed successfully:\n";
inline const std::u16string kErrorHeading =
    u"Errors were encountered when programming the following settings: \n";

inline void PrintTo(const FakeDatabase::Change& change, std::ostream* out) {
  *out << testing::PrintToString(std::tuple(
      fake::ToString(change.name), fake::ToString(change.value), fake::ToString(change.password)));
}

class QuillgateTest : public fake::FirmwareTest {
 protected:
  // All odd, since the tool need not align anything.
  static constexpr size_t kCurrentOffset = 0x41;
  static constexpr size_t kNewOffset = 0xB1;
  static constexpr size_t kTextOffset = 0x121;
  static constexpr size_t kCpu = 2;

  QuillgateTest() {
    using enum SettingType;
    database.settings = {{kOrderedList, u"List", u"Disk, Net"},
                         {kEnumeration, u"Choice", u"Off,*On"},
                         {kPassword, u"Setup Password", u"hidden"},
                         {kInteger, u"Number", u"42"},
                         {kString, u"Tag", u"a, b"}};
    Boot();
  }

  void Boot() {
    database.Install();
    database.changes.clear();
    ASSERT_OK(firmware.Load<Quillgate>());
    reserved = firmware.memory.AddPages(MemoryType::kAcpiNvs, 16);
    firmware.smm.Lock();
    address = firmware.variables.Value(kLinuxBufferAddressVariable).value();
    buffer = PhysicalMemory(address, 0x10000);
    header = {.text_address = address + kTextOffset};
  }

  static PhysicalAddress AddressOf(Bytes bytes) {
    return reinterpret_cast<PhysicalAddress>(bytes.data());
  }

  static uint32_t Put(PhysicalAddress at, Text text) {
    return CopyMemBounded(PhysicalMemory(at, 2 * text.size()), ElementBytes(text));
  }
  static std::u16string TextAt(PhysicalAddress at, size_t size) {
    std::u16string text(size / 2, 0);
    CopyMemBounded(MutableElementBytes(text), PhysicalMemory(at, size));
    return text;
  }

  void SetCurrentPassword(Text password) {
    header.current_password_address = address + kCurrentOffset;
    header.current_password_size = Put(header.current_password_address, password);
  }
  void SetNewPassword(Text password) {
    header.new_password_address = address + kNewOffset;
    header.new_password_size = Put(header.new_password_address, password);
  }
  void SetApplyText(Text text) {
    header.command = ConfigCommand::kApply;
    header.text_size = Put(header.text_address, text);
  }

  void RaiseSmi(PhysicalAddress rdi) {
    firmware.smm.SetRegister(kCpu, SaveStateRegister::kRdi, rdi);
    EXPECT_EQ(firmware.smm.RaiseSoftwareSmi(0x94, kCpu), Status::kSuccess);
  }
  void Send() {
    CopyMemBounded(buffer, BytesOf(header));
    RaiseSmi(address);
  }
  // Whether the request leaves the buffer and the database as they were.
  bool IsIgnored() {
    CopyMemBounded(buffer, BytesOf(header));
    const fake::Blob before(buffer.begin(), buffer.end());
    RaiseSmi(address);
    return IsBufferEqual(before, buffer) && database.changes.empty();
  }

  uint32_t AnswerSize() const { return fake::RecordIn<uint32_t>(buffer, 4); }
  std::u16string Answer() const { return TextAt(header.text_address, AnswerSize()); }
  // Both of these deal in the text between the mark and the NUL.
  std::u16string ResultText() const {
    const std::u16string answer = Answer();
    EXPECT_TRUE(answer.starts_with(kMark) && answer.ends_with(kNul));
    return answer.substr(1, answer.size() - 2);
  }
  std::u16string Apply(const std::u16string& text) {
    SetApplyText(kMark + text);
    Send();
    return ResultText();
  }

  FakeDatabase database;
  PhysicalAddress address = 0;
  MutableBytes buffer;
  MutableBytes reserved;  // 64 KB elsewhere that SMM may touch.
  ConfigRequestHeader header{};
};

}  // namespace qv::config_tool
